// Places to explore: pictures of places, each with its voice-over. The scene's controls do the
// exploring: a tap on place i calls ExplorePlace(i), which shows nothing new but speaks the place in
// the lesson's language. Once every place was explored and the last one has been heard, the
// activity is complete. The visit is not counted.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"

namespace dalawa {

class ScriptableInteractablePlaces : public rt::Record {
    DALAWA_TYPE(ScriptableInteractablePlaces, rt::Record)
public:
    const rt::Sprite* locationImage = nullptr;
    std::vector<const rt::AudioClip*> voiceOver;  // by language index
};

class InteractablePlacesScene : public rt::Component {
    DALAWA_TYPE(InteractablePlacesScene, rt::Component)
public:
    std::vector<rt::Ref<rt::Image>> locationImageContainer;  // picture i shows place i
    std::vector<const ScriptableInteractablePlaces*> interactableSound;

    // The pause after the last place's voice-over, and in place of a missing one.
    static constexpr double kPauseAfterClip = 0.5;
    static constexpr double kPauseWithoutClip = 1.0;

    // Speaks place index (its voice-over in the lesson's language) and marks it explored.
    void ExplorePlace(int index);

    bool explored(std::size_t index) const { return index < explored_.size() && explored_[index]; }
    // The places the child has to explore: those with a record.
    int placesToExplore() const { return goal_; }
    bool complete() const { return done_; }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _EndAfter(double seconds);
    void finish();
    ActivityEnd end_;
    std::vector<bool> explored_;
    int goal_ = 0;
    int language_ = 0;
    rt::RoutineHandle ending_;
    bool done_ = false;
};

}  // namespace dalawa
