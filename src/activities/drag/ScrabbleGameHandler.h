// A letter tile: made by ScrabbleGameManager for every letter of a record. While dragged it is
// carried in the activity's frame (out of the clipped tile row); dropped on a slot of its letter it
// fills the slot, disappears and tells the controller; otherwise it goes back to the front of the row.
#pragma once

#include "activities/drag/DragItemHandler.h"

namespace dalawa {

class ScrabbleGameManager;

class ScrabbleGameHandler : public DragItemHandler {
    DALAWA_TYPE(ScrabbleGameHandler, rt::Component)
public:
    rt::Ref<rt::Transform> choicesRowParent;
    rt::Ref<rt::Transform> activityFrame;
    rt::Ref<ScrabbleGameManager> scrabbleGameManager;

    ScrabbleGameManager* ScrabbleGM() const { return scrabbleGameManager.get(); }
    void ScrabbleGM(ScrabbleGameManager* gm) { scrabbleGameManager = gm; }
    rt::Transform* ActivityContainer() const { return activityFrame.get(); }
    void ActivityContainer(rt::Transform* t) { activityFrame = t; }
    rt::Transform* ChoicesParent() const { return choicesRowParent.get(); }
    void ChoicesParent(rt::Transform* t) { choicesRowParent = t; }

protected:
    Judgement judge(rt::GameObject& hit) override;
    void fitted(rt::GameObject& slot) override;
    void passed() override;
    void failed() override;
    rt::Transform* carrier() override;
};

}  // namespace dalawa
