// Drag to fields, body parts: name cards labelled with body-part names are dragged onto the named
// fields of a body picture (DraggingHandler on each card, DraggingPair on each field, matched by name).
#pragma once

#include <string>
#include <vector>

#include "activities/drag/DraggingHandler.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class DragToFieldsBodyPartsScene : public rt::Component, public DraggingController {
    DALAWA_TYPE(DragToFieldsBodyPartsScene, rt::Component)
public:
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // not read
    std::vector<rt::Ref<rt::Text>> choices;  // each label's parent is a card with a DraggingHandler
    int correctAnswers = 0;
    std::vector<std::string> partsName{"Kamay", "Ilong", "Tuhod", "Paa",   "Binti",
                                       "Braso", "Buhok", "Tenga", "Bibig", "Siko"};

    rt::GameObject* next() const { return end_.next(); }
    // How many placed cards end the activity: the cards that were given a name.
    int cardsToPlace() const { return goal_; }

    // Counts a placed card; shows the end panel when every card with a name is placed.
    void CorrectAnswers() override;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    ActivityEnd end_;
    int goal_ = 0;
};

}  // namespace dalawa
