// The grown-ups' corner, opened only through the gate: the players of this device (add, rename with
// a new picture, remove after asking twice, a copy of the record kept aside), each player's progress
// per track from the journal, the sound panel, the activity browser, the journal's report saved as
// a CSV or HTML file, and the school's sync address and this device's key. Every text comes from
// label records in the language chosen here.
#pragma once

#include <string>
#include <vector>

#include "core/JournalReport.h"
#include "core/LanguageLabel.h"
#include "core/Players.h"
#include "platform/GameObject.h"
#include "platform/InputField.h"
#include "platform/UI.h"
#include "shell/CornerReport.h"

namespace dalawa {

class GrownUpsCorner : public rt::Component {
    DALAWA_TYPE(GrownUpsCorner, rt::Component)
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
    rt::Ref<rt::Text> statusText;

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

    // The school: its sync address and the key the teacher issued for this device.
    rt::Ref<rt::GameObject> syncDialog;
    rt::Ref<rt::InputField> syncAddressField;
    rt::Ref<rt::InputField> syncKeyField;
    rt::Ref<rt::Text> syncError;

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
    const ScriptableLabel* reportSaved = nullptr;        // "Saved the report: {file}"
    const ScriptableLabel* reportNotSaved = nullptr;
    const ScriptableLabel* syncBadAddress = nullptr;     // how an address looks
    const ScriptableLabel* syncBadKey = nullptr;         // "Type the key the teacher gave"
    const ScriptableLabel* syncSaved = nullptr;          // "This device sends its progress to {address}"
    const ScriptableLabel* syncNotSaved = nullptr;

    // Lines of progress shown per track before "and N more".
    static constexpr std::size_t kLinesPerTrack = 7;

    void AddPlayer();
    void ChangePlayer();
    void ChoosePicture(int index);
    void SaveEdit();
    void CancelEdit();
    void RemovePlayer();
    void ConfirmRemove();
    void CancelRemove();
    // The chosen player's report, drawn on the screen.
    rt::Ref<CornerReport> report;
    void OpenReport();
    void SaveReportCsv() { saveReport(ReportFormat::Csv); }
    void SaveReportHtml() { saveReport(ReportFormat::Html); }
    // The school's dialog: opened with what is set, saved for the running sync client to follow.
    void OpenSync();
    void SaveSync();
    void CancelSync();
    // The file of the data folder that keeps the language the grown-up chose last in the corner: the
    // corner opens in it, whatever track the child played last.
    static constexpr const char* kLanguageFile = "corner.json";

    // Shows the corner in the other language, and keeps it for the next time.
    void SwitchLanguage();
    // Back to the first scene.
    void Leave();
    // The carry-over question's answers.
    void CarryOver();
    void KeepApart();
    // Opens the activity browser, whose Quit comes back here (ReturnFromBrowser).
    void OpenBrowser();
    // On the browser's Quit: true, and the corner opens again, when the corner opened the browser;
    // false otherwise (the browser goes to the first scene).
    static bool ReturnFromBrowser();

    // The player shown in the detail panel; empty when none is.
    const std::string& selectedPlayer() const { return selected_; }
    void SelectPlayer(const std::string& documentId);

    // "6.1" for 601, "30.2" for 3002, "9" for 9: how the lesson cards number lessons.
    static std::string lessonNumber(int lessonIndex);
    // Every "{key}" of text replaced by value.
    static std::string fill(std::string text, const std::string& key, const std::string& value);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    std::string say(const ScriptableLabel* label) const;
    int language() const;
    void rebuildList();
    void showDetail();
    std::string progressText(const std::vector<ReportLesson>& all, bool isFap) const;
    void saveReport(ReportFormat format);
    void showStatus(const std::string& text);
    void markPicture();

    std::vector<rt::Ref<rt::GameObject>> rows_;
    std::vector<std::string> rowIds_;  // the document id each row selects
    std::string guestId_;              // the guest's document id, when the guest has a record
    std::string carryTo_;              // the player the carry-over question is about
    void askCarryOver(const std::string& documentId, const std::string& name);
    std::vector<ReportLesson> lessons_;  // the journal's, read when the corner opens
    bool journalRead_ = false;
    std::string selected_;
    bool editing_ = false;  // the dialog changes selected_ rather than adding
    int chosenPicture_ = 0;
    int removeStep_ = 0;
    int shownLanguage_ = -1;
    int childLanguage_ = -1;  // the child's language, given back when the corner closes
    float detailNameSize_ = 60;  // the name's size in the scene, its largest
};

}  // namespace dalawa
