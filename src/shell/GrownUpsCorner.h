// The grown-ups' corner, a screen of its own beside the first screen's player picker and the gate
// that leads here: it opens only through the gate, reads the journal once, and routes between its
// parts, each a component on the same object with its own contract:
//
//   CornerLanguage  the language the corner shows, chosen in it and kept for the next time
//   CornerPlayers   the players of this device: the list, the chosen one's progress, adding,
//                   changing, removing, and the guest's lessons carried over to the first player
//   CornerReport    the chosen player's report drawn on the screen, and the report saved as a file
//   CornerSchool    the school's sync address and this device's key
//
// The screen itself keeps the status line under the parts, the way out (Done) and the way to the
// activity browser and back. Every text comes from label records in the corner's language.
#pragma once

#include <string>
#include <vector>

#include "core/JournalReport.h"
#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/CornerLanguage.h"
#include "shell/CornerPlayers.h"
#include "shell/CornerReport.h"
#include "shell/CornerSchool.h"

namespace dalawa {

class GrownUpsCorner : public rt::Component {
    DALAWA_TYPE(GrownUpsCorner, rt::Component)
public:
    rt::Ref<CornerLanguage> language;
    rt::Ref<CornerPlayers> players;
    rt::Ref<CornerReport> report;
    rt::Ref<CornerSchool> school;
    // One line under the parts that says what the last action did (a name or a file may be in it).
    rt::Ref<rt::Text> statusText;

    // The chosen player's report, drawn on the screen; with nobody to choose, the status line says
    // that nothing has been played yet.
    void OpenReport();
    // Back to the first scene.
    void Leave();
    // Opens the activity browser, whose Quit comes back here (ReturnFromBrowser).
    void OpenBrowser();
    // On the browser's Quit: true, and the corner opens again, when the corner opened the browser;
    // false otherwise (the browser goes to the first scene).
    static bool ReturnFromBrowser();

    // The status line of the corner that part belongs to shows text.
    static void tell(const rt::Component& part, const std::string& text);
    // The label in the corner's language (the app's language while the corner is open).
    static std::string say(const ScriptableLabel* label);
    // "6.1" for 601, "30.2" for 3002, "9" for 9: how the lesson cards number lessons.
    static std::string lessonNumber(int lessonIndex);
    // Every "{key}" of text replaced by value.
    static std::string fill(std::string text, const std::string& key, const std::string& value);

protected:
    void start() override;

private:
    std::vector<ReportLesson> lessons_;  // the journal's, read when the corner opens
    bool journalRead_ = false;
};

}  // namespace dalawa
