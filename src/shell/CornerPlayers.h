// The grown-ups' corner's players: the players of this device (add, rename with a new picture,
// remove after asking twice, a copy of the record kept aside), the guest's row when the guest has a
// record, and the chosen player's progress per track from the journal. Asked once, as the first
// player is added: carry the guest's lessons over to them? The players' records change only through
// GameManager's public operations.
#pragma once

#include <string>
#include <vector>

#include "core/JournalReport.h"
#include "core/LanguageLabel.h"
#include "core/Players.h"
#include "platform/GameObject.h"
#include "platform/InputField.h"
#include "platform/UI.h"

namespace dalawa {

class CornerPlayers : public rt::Component {
    DALAWA_TYPE(CornerPlayers, rt::Component)
public:
    // The list: a row per player made from the template (a Button with children "Picture" and
    // "Name"), rowSpacing apart from the template's place; the add button takes the next place.
    rt::Ref<rt::GameObject> playerRowTemplate;
    rt::Ref<rt::GameObject> addButton;
    float rowSpacing = 104;
    rt::Ref<rt::GameObject> noPlayers;  // shown while there are none
    // The guest's row, first in the list when the guest has a record: the guest's lessons are shown
    // as a player's are, without Change and Remove.
    const rt::Sprite* guestPicture = nullptr;
    const ScriptableLabel* guestName = nullptr;
    rt::Ref<rt::GameObject> changeButton, removeButton;
    // The lowest place a row's centre may take: a longer list is drawn closer and smaller to fit.
    float listBottom = -340;

    // The chosen player: their picture, name, progress on each track, Rename and Remove.
    rt::Ref<rt::GameObject> detailPanel;
    rt::Ref<rt::Image> detailPicture;
    rt::Ref<rt::Text> detailName;
    rt::Ref<rt::Text> progressFap;
    rt::Ref<rt::Text> progressCsp;

    // The dialog that adds a player or changes one: a name and a picture among `pictures`, shown on
    // `pictureButtons` (each a Button with an Image child "Picture"); `pictureMark` sits on the chosen one.
    rt::Ref<rt::GameObject> editDialog;
    rt::Ref<rt::Text> editTitle;
    rt::Ref<rt::InputField> nameField;
    rt::Ref<rt::Text> editError;
    std::vector<const rt::Sprite*> pictures;
    std::vector<rt::Ref<rt::GameObject>> pictureButtons;
    rt::Ref<rt::GameObject> pictureMark;

    // Asked once, when the first player is added and the guest has filed lessons: carry them over
    // to the new player? The question, and the guest's lessons beside a tick.
    rt::Ref<rt::GameObject> carryDialog;
    rt::Ref<rt::Text> carryQuestion;
    rt::Ref<rt::Text> carryLessons;
    const ScriptableLabel* carryAsk = nullptr;   // "Give {name} the lessons the guest did?"
    const ScriptableLabel* carryDone = nullptr;  // "{name} has the guest's lessons now."
    // The removal: asked, then asked again.
    rt::Ref<rt::GameObject> removeDialog;
    rt::Ref<rt::Text> removeQuestion;
    rt::Ref<rt::Text> removeConfirmLabel;

    // Texts with placeholders ({name}, {n}, {lesson}, {when}, {seconds}, {wrong}, {file}).
    const ScriptableLabel* lessonLabel = nullptr;        // "Lesson {n}"
    const ScriptableLabel* progressLine = nullptr;       // "{lesson}: {when}, {seconds} s, {wrong} wrong"
    const ScriptableLabel* trackHeaderFap = nullptr;     // "English: {n} done"
    const ScriptableLabel* trackHeaderCsp = nullptr;
    const ScriptableLabel* noLessons = nullptr;
    const ScriptableLabel* moreLessons = nullptr;        // "and {n} more"
    const ScriptableLabel* noJournal = nullptr;
    const ScriptableLabel* addTitle = nullptr;
    const ScriptableLabel* changeTitle = nullptr;        // "Change {name}"
    const ScriptableLabel* typeName = nullptr;
    const ScriptableLabel* nameTooLong = nullptr;
    const ScriptableLabel* tooManyPlayers = nullptr;
    const ScriptableLabel* notSaved = nullptr;
    const ScriptableLabel* removeAsk = nullptr;          // "Remove {name}?"
    const ScriptableLabel* removeAskAgain = nullptr;     // "Are you sure? ..."
    const ScriptableLabel* removeLabel = nullptr;        // the first confirm button
    const ScriptableLabel* removeAgainLabel = nullptr;   // the second
    const ScriptableLabel* removed = nullptr;            // "{name} was removed; a copy is kept in {file}."

    // Lines of progress shown per track before "and N more".
    static constexpr std::size_t kLinesPerTrack = 7;

    // As the corner opens, with the journal's lessons (nullptr when it could not be read): the
    // dialogs hidden, the list made, the first player chosen.
    void open(const std::vector<ReportLesson>* lessons);

    void AddPlayer();
    void ChangePlayer();
    void ChoosePicture(int index);
    void SaveEdit();
    void CancelEdit();
    void RemovePlayer();
    void ConfirmRemove();
    void CancelRemove();
    // The carry-over question's answers.
    void CarryOver();
    void KeepApart();
    // Closes a dialog's typing, as the corner is left.
    void blur();

    // The player shown in the detail panel; empty when none is.
    const std::string& selectedPlayer() const { return selected_; }
    // Their name as the list shows it (the guest's in the corner's language); empty when none is.
    std::string selectedName() const;
    void SelectPlayer(const std::string& documentId);

protected:
    void update() override;

private:
    void rebuildList();
    void showDetail();
    std::string progressText(bool isFap) const;
    void markPicture();
    void askCarryOver(const std::string& documentId, const std::string& name);

    std::vector<rt::Ref<rt::GameObject>> rows_;
    std::vector<std::string> rowIds_;  // the document id each row selects
    std::string guestId_;              // the guest's document id, when the guest has a record
    std::string carryTo_;              // the player the carry-over question is about
    std::vector<ReportLesson> lessons_;
    bool journalRead_ = false;
    bool opened_ = false;
    std::string selected_;
    bool editing_ = false;  // the dialog changes selected_ rather than adding
    int chosenPicture_ = 0;
    int removeStep_ = 0;
    int shownLanguage_ = -1;
    float detailNameSize_ = 60;  // the name's size in the scene, its largest
};

}  // namespace dalawa
