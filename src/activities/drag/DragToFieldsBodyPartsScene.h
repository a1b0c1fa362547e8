// Drag to fields, body parts: name cards labelled with body-part names are dragged onto the named
// fields of a body picture (DraggingHandler on each card, DraggingPair on each field, matched by name).
//
// partsName holds the keys: the names the fields carry in the scene. A card is keyed with its part's
// name; its label shows that part's name in the track's language, taken from the picture record in
// scriptableImageAssets that carries the key among its names (the key itself when none does). A
// placed card says its part's name.
#pragma once

#include <string>
#include <vector>

#include "activities/drag/DraggingHandler.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"

namespace dalawa {

class DragToFieldsBodyPartsScene : public rt::Component, public DraggingController {
    DALAWA_TYPE(DragToFieldsBodyPartsScene, rt::Component)
public:
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;  // the parts' names and voices
    std::vector<rt::Ref<rt::Text>> choices;  // each label's parent is a card with a DraggingHandler
    int correctAnswers = 0;
    std::vector<std::string> partsName{"Kamay", "Ilong", "Tuhod", "Paa",   "Binti",
                                       "Braso", "Buhok", "Tenga", "Bibig", "Siko"};
    int currentLanguage = 0;  // 0 English on the FAP track, 1 Filipino on the CSP track

    rt::GameObject* next() const { return end_.next(); }
    // How many placed cards end the activity: the cards that were given a name.
    int cardsToPlace() const { return goal_; }
    // Cards dropped on a wrong place or on nothing, this visit.
    int wrongDrops() const { return feedback_.wrongAnswers(); }

    // Counts a placed card and says its name; ends the activity when every card with a name is placed.
    void CorrectAnswers() override;
    void wrongDrop() override { feedback_.wrong(AnswerFeedback::Sound::Silent); }

    // The picture record that names the part key (any of its names, ignoring case and blanks), or nullptr.
    const ScriptableImageAssets* recordOf(const std::string& key) const;

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _SayPart(const rt::AudioClip* clip);

    ActivityEnd end_;
    int goal_ = 0;
    AnswerFeedback feedback_;
    struct Card {
        rt::Ref<DraggingHandler> handler;
        const rt::AudioClip* voice = nullptr;  // the part's name, said when the card is placed
    };
    std::vector<Card> unplaced_;  // the named cards not placed yet
};

}  // namespace dalawa
