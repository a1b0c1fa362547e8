// Letter tiles: the controller of the scene "ScrabbleGame". Each record holds two words; the child
// builds both from a shuffled, scrolling row of letter tiles, dropping each tile on a slot of its
// letter. Every slot and tile is made at run time from one template (cardTemplate): a picture on its
// root, a text label on its first child, a 2D box collider.
//
// Letters: a word is composed first (a decomposed "n" and tilde is one "Ñ"), then each character is
// one letter in upper case; a blank is a letter too. On the Filipino language the pair "ng" is one
// letter and one tile, "NG": the alphabet Filipino children learn counts Ng as a letter of its own
// (after N and Ñ), and readers sound "ngipin" as ngi-pin, not n-gi-pin. English keeps N and G apart.
//
// Pre-readers build what they see: the picture of each word (the record's answersPicture) stands
// beside its row from the start, and a row whose every slot is filled is cheered with a sound
// (wordDoneSFX) and a little hop of the row and its picture.
//
// Faults of content are mended so the child never waits on nothing: an entry naming no record and a
// record without a letter to place are passed over; a record with one word plays one row; an empty
// slot lays out nothing (Back and Home lead away). Each is logged naming the slot and record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentSlots.h"

namespace dalawa {

class ScriptableScrabbleAssets : public rt::Record {
    DALAWA_TYPE(ScriptableScrabbleAssets, rt::Record)
public:
    std::vector<std::string> answers;                  // entry 0: the first row, entry 1: the second
    std::vector<const rt::AudioClip*> answersClip;     // the spoken words; may be shorter or hold gaps
    std::vector<const rt::Sprite*> answersPicture;     // a picture of each word for the clue; may be shorter
};

class ScrabbleGameManager : public rt::Component {
    DALAWA_TYPE(ScrabbleGameManager, rt::Component)
public:
    using Slots = ContentSlots<ScrabbleGameManager, ScriptableScrabbleAssets>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    const rt::Sprite* answerSprite = nullptr;  // the picture of an empty slot
    const ScriptableScrabbleAssets* currentScrabbleAsset = nullptr;
    std::vector<std::string> firstRowAnswer, secondRowAnswer;
    rt::Ref<rt::Transform> firstRowParent, secondRowParent;
    rt::Ref<rt::Transform> choicesRowParent;
    rt::Ref<rt::Transform> activityFrame;
    rt::Ref<rt::GameObject> cardTemplate;
    int currentSelectedPoolIndex = 0;
    int currentCorrectLetters = 0;
    int maxCorrectAnswers = 0;
    rt::Ref<rt::GameObject> clueCard;  // its first child shows the word's picture, its second the word
    rt::Ref<rt::GameObject> cluePanel;
    rt::Ref<rt::RectTransform> choicesContainerRect;
    float containerRectPos = 0;
    rt::Ref<rt::Image> firstRowPicture, secondRowPicture;  // the picture of each row's word
    const rt::AudioClip* wordDoneSFX = nullptr;            // the cheer of a finished word

    static const Slots& slots();
    // The chosen content slot (its own list, shuffled in place) and its name for messages.
    Slot& selectedPool() { return selectedPool_.list(); }
    const std::string& selectedPoolName() const { return selectedPool_.name(); }
    rt::GameObject* next() const { return end_.next(); }
    int wrongDrops() const { return feedback_.wrongAnswers(); }
    // Whether the row (0 first, 1 second) of the record laid out has been cheered as finished.
    bool rowCheered(std::size_t row) const { return row < 2 && cheered_[row]; }

    // The tiles of one word, in order: one per letter, upper case ("NG" one letter when filipino).
    static std::vector<std::string> LettersOf(std::string_view word, bool filipino);

    // Chooses the content slot for the track and lesson.
    void AssetSetup();
    // Lays out the record at currentSelectedPoolIndex (passing over those with nothing to place).
    void SetupGame();
    // A tile was placed: counts it and, after the last letter, moves on (_GameEndCheck).
    void GameEndChecker();
    // A tile was dropped where it does not fit.
    void wrongDrop() { feedback_.wrong(AnswerFeedback::Sound::Silent); }
    // Shows and speaks the two words of the record, one after the other.
    void ShowClueInfo();
    // Scroll the tile strip by 100 units to the left (showing tiles further right) or back.
    void MoveContainerRight();
    void MoveContainerLeft();
    // Moves the strip by dx canvas units as a finger drags it, kept between its two ends (a strip
    // already beyond an end, after the arrows, is never pulled further out).
    void scrollBy(float dx);

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    rt::Routine _GameEndCheck();
    rt::Routine _ShowClueInfo();
    void layRow(const std::vector<std::string>& letters, const char* rowLoc, rt::Transform* parent);
    void layTile(const std::string& letter);
    void fitStrip();
    void showClueWord(std::size_t i);
    void showRowPicture(rt::Image* picture, std::size_t word);
    void cheerFinishedRows();
    void finish();

    ChosenSlot<ScriptableScrabbleAssets> selectedPool_;
    ActivityEnd end_;
    rt::RoutineHandle clue_;
    AnswerFeedback feedback_;
    int played_ = 0;  // records laid out this visit
    bool filipino_ = false;
    bool finished_ = false;
    bool cheered_[2] = {false, false};
};

}  // namespace dalawa
