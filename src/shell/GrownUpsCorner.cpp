#include "shell/GrownUpsCorner.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Journal.h"
#include "core/Language.h"
#include "core/LoadingManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/GrownUpsGate.h"

namespace dalawa {

DALAWA_REGISTER(GrownUpsCorner)
void GrownUpsCorner::reflect(rt::TypeBuilder<GrownUpsCorner>& t) {
    t.field("language", &GrownUpsCorner::language);
    t.field("players", &GrownUpsCorner::players);
    t.field("report", &GrownUpsCorner::report);
    t.field("school", &GrownUpsCorner::school);
    t.field("statusText", &GrownUpsCorner::statusText);
    t.op("OpenReport", &GrownUpsCorner::OpenReport);
    t.op("Leave", &GrownUpsCorner::Leave);
    t.op("OpenBrowser", &GrownUpsCorner::OpenBrowser);
}

// Replaces every {key}: "Hello {name}" with name and Ana gives "Hello Ana". The search goes on
// behind the inserted value, so a value that contains its own marker is not expanded again and the
// loop ends.
std::string GrownUpsCorner::fill(std::string text, const std::string& key, const std::string& value) {
    const std::string marker = "{" + key + "}";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

// From 100 on, the hundreds are the lesson and the rest its part: 12 gives "12", 702 gives "7.2"
// and 710 gives "7.10".
std::string GrownUpsCorner::lessonNumber(int lessonIndex) {
    if (lessonIndex < 100) return std::to_string(lessonIndex);
    return std::to_string(lessonIndex / 100) + "." + std::to_string(lessonIndex % 100);
}

std::string GrownUpsCorner::say(const ScriptableLabel* label) {
    if (!label) return std::string();
    return label->textIn(ActivityContext::current().languageIndex());
}

void GrownUpsCorner::tell(const rt::Component& part, const std::string& text) {
    const auto* screen = part.gameObject().getComponent<GrownUpsCorner>();
    if (screen && screen->statusText) screen->statusText->setPlainText(text);  // it may hold a player's name
}

void GrownUpsCorner::start() {
    // The corner is for grown-ups only: a child who reaches this scene any other way goes back.
    if (!GrownUpsGate::consumePass()) {
        rt::log::error("The grown-ups' corner opens only through its gate");
        LoadingManager::Load(0);
        return;
    }
    if (statusText) statusText->setText("");
    // The language first: the parts' texts are made in it.
    if (language) language->open();
    // Read once: nothing is played while the corner is open, so the journal cannot change under it.
    // Opened first, so the lessons it recovers from the record are in what is read.
    if (GameManager::instance && GameManager::instance->journal()) GameManager::instance->journal()->open();
    JournalContents journal;
    std::string error;
    journalRead_ = Journal::read(rt::Application::persistentDataPath(), journal, error);
    if (journalRead_) lessons_ = summarize(journal);
    if (school) school->open();
    if (players) players->open(journalRead_ ? &lessons_ : nullptr);
}

void GrownUpsCorner::OpenReport() {
    if (!report || !players) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // No player and no guest's record: nobody has played here, and the line says so.
    if (players->selectedPlayer().empty()) return tell(*this, say(players->noJournal));
    report->Open(players->selectedPlayer(), players->selectedName(), journalRead_ ? &lessons_ : nullptr);
}

void GrownUpsCorner::Leave() {
    if (players) players->blur();
    if (school) school->CancelSync();
    LoadingManager::Load(0);
}

namespace {
bool cornerOpenedBrowser = false;  // the browser was opened from the corner and not yet left
}  // namespace

void GrownUpsCorner::OpenBrowser() {
    if (players) players->blur();
    if (school) school->CancelSync();
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    cornerOpenedBrowser = true;
    LoadingManager::Load(std::string("DebugginScene"));
}

bool GrownUpsCorner::ReturnFromBrowser() {
    if (!cornerOpenedBrowser) return false;
    cornerOpenedBrowser = false;
    // The grown-up passed the gate to get here; leaving the browser is not a way in for a child.
    GrownUpsGate::grantPass();
    LoadingManager::Load(std::string("GrownUps"));
    return true;
}

}  // namespace dalawa
