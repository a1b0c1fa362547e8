#include "shell/GrownUpsCorner.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Journal.h"
#include "core/Language.h"
#include "core/LoadingManager.h"
#include "core/SyncClient.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SaveStore.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "shell/GrownUpsGate.h"

namespace dalawa {

DALAWA_REGISTER(GrownUpsCorner)
void GrownUpsCorner::reflect(rt::TypeBuilder<GrownUpsCorner>& t) {
    t.field("playerRowTemplate", &GrownUpsCorner::playerRowTemplate);
    t.field("addButton", &GrownUpsCorner::addButton);
    t.field("rowSpacing", &GrownUpsCorner::rowSpacing);
    t.field("noPlayers", &GrownUpsCorner::noPlayers);
    t.field("guestPicture", &GrownUpsCorner::guestPicture);
    t.field("guestName", &GrownUpsCorner::guestName);
    t.field("changeButton", &GrownUpsCorner::changeButton);
    t.field("removeButton", &GrownUpsCorner::removeButton);
    t.field("listBottom", &GrownUpsCorner::listBottom);
    t.field("carryDialog", &GrownUpsCorner::carryDialog);
    t.field("carryQuestion", &GrownUpsCorner::carryQuestion);
    t.field("carryLessons", &GrownUpsCorner::carryLessons);
    t.field("carryAsk", &GrownUpsCorner::carryAsk);
    t.field("carryDone", &GrownUpsCorner::carryDone);
    t.field("detailPanel", &GrownUpsCorner::detailPanel);
    t.field("detailPicture", &GrownUpsCorner::detailPicture);
    t.field("detailName", &GrownUpsCorner::detailName);
    t.field("progressFap", &GrownUpsCorner::progressFap);
    t.field("progressCsp", &GrownUpsCorner::progressCsp);
    t.field("statusText", &GrownUpsCorner::statusText);
    t.field("editDialog", &GrownUpsCorner::editDialog);
    t.field("editTitle", &GrownUpsCorner::editTitle);
    t.field("nameField", &GrownUpsCorner::nameField);
    t.field("editError", &GrownUpsCorner::editError);
    t.field("pictures", &GrownUpsCorner::pictures);
    t.field("pictureButtons", &GrownUpsCorner::pictureButtons);
    t.field("pictureMark", &GrownUpsCorner::pictureMark);
    t.field("removeDialog", &GrownUpsCorner::removeDialog);
    t.field("removeQuestion", &GrownUpsCorner::removeQuestion);
    t.field("removeConfirmLabel", &GrownUpsCorner::removeConfirmLabel);
    t.field("lessonLabel", &GrownUpsCorner::lessonLabel);
    t.field("progressLine", &GrownUpsCorner::progressLine);
    t.field("trackHeaderFap", &GrownUpsCorner::trackHeaderFap);
    t.field("trackHeaderCsp", &GrownUpsCorner::trackHeaderCsp);
    t.field("noLessons", &GrownUpsCorner::noLessons);
    t.field("moreLessons", &GrownUpsCorner::moreLessons);
    t.field("noJournal", &GrownUpsCorner::noJournal);
    t.field("addTitle", &GrownUpsCorner::addTitle);
    t.field("changeTitle", &GrownUpsCorner::changeTitle);
    t.field("typeName", &GrownUpsCorner::typeName);
    t.field("nameTooLong", &GrownUpsCorner::nameTooLong);
    t.field("tooManyPlayers", &GrownUpsCorner::tooManyPlayers);
    t.field("notSaved", &GrownUpsCorner::notSaved);
    t.field("removeAsk", &GrownUpsCorner::removeAsk);
    t.field("removeAskAgain", &GrownUpsCorner::removeAskAgain);
    t.field("removeLabel", &GrownUpsCorner::removeLabel);
    t.field("removeAgainLabel", &GrownUpsCorner::removeAgainLabel);
    t.field("removed", &GrownUpsCorner::removed);
    t.field("reportSaved", &GrownUpsCorner::reportSaved);
    t.field("reportNotSaved", &GrownUpsCorner::reportNotSaved);
    t.field("syncDialog", &GrownUpsCorner::syncDialog);
    t.field("syncAddressField", &GrownUpsCorner::syncAddressField);
    t.field("syncKeyField", &GrownUpsCorner::syncKeyField);
    t.field("syncError", &GrownUpsCorner::syncError);
    t.field("syncBadAddress", &GrownUpsCorner::syncBadAddress);
    t.field("syncBadKey", &GrownUpsCorner::syncBadKey);
    t.field("syncSaved", &GrownUpsCorner::syncSaved);
    t.field("syncNotSaved", &GrownUpsCorner::syncNotSaved);
    t.op("AddPlayer", &GrownUpsCorner::AddPlayer);
    t.op("ChangePlayer", &GrownUpsCorner::ChangePlayer);
    t.op("ChoosePicture", &GrownUpsCorner::ChoosePicture);
    t.op("SaveEdit", &GrownUpsCorner::SaveEdit);
    t.op("CancelEdit", &GrownUpsCorner::CancelEdit);
    t.op("RemovePlayer", &GrownUpsCorner::RemovePlayer);
    t.op("ConfirmRemove", &GrownUpsCorner::ConfirmRemove);
    t.op("CancelRemove", &GrownUpsCorner::CancelRemove);
    t.field("report", &GrownUpsCorner::report);
    t.op("OpenReport", &GrownUpsCorner::OpenReport);
    t.op("SaveReportCsv", &GrownUpsCorner::SaveReportCsv);
    t.op("SaveReportHtml", &GrownUpsCorner::SaveReportHtml);
    t.op("OpenSync", &GrownUpsCorner::OpenSync);
    t.op("SaveSync", &GrownUpsCorner::SaveSync);
    t.op("CancelSync", &GrownUpsCorner::CancelSync);
    t.op("SwitchLanguage", &GrownUpsCorner::SwitchLanguage);
    t.op("Leave", &GrownUpsCorner::Leave);
    t.op("OpenBrowser", &GrownUpsCorner::OpenBrowser);
    t.op("CarryOver", &GrownUpsCorner::CarryOver);
    t.op("KeepApart", &GrownUpsCorner::KeepApart);
}

namespace {

// "2026-12-24T02:05:00Z" as the device's local "12-24 10:05" (short enough for one line beside the
// lesson, seconds and wrong answers; the report has the year); the text itself when it is not one.
std::string localTime(const std::string& utc) {
    std::tm tm{};
    std::istringstream in(utc);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    if (in.fail()) return utc;
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%m-%d %H:%M");
    return out.str();
}

const rt::Sprite* spriteOf(const std::string& id) {
    const rt::ContentPack* pack = rt::Engine::current().content();
    return pack ? pack->sprite(id) : nullptr;
}

// A typed name on one line of its label, at most maxSize, smaller when it is long.
void showName(rt::Text& text, const std::string& name, float maxSize) {
    text.setPlainText(name);
    const rt::RectTransform* rect = text.gameObject().rectTransform();
    text.fontSize = rect ? rt::fittingFontSize(name, text.font, maxSize, rect->size().x, true) : maxSize;
}

}  // namespace

std::string GrownUpsCorner::fill(std::string text, const std::string& key, const std::string& value) {
    const std::string marker = "{" + key + "}";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

std::string GrownUpsCorner::lessonNumber(int lessonIndex) {
    if (lessonIndex < 100) return std::to_string(lessonIndex);
    return std::to_string(lessonIndex / 100) + "." + std::to_string(lessonIndex % 100);
}

int GrownUpsCorner::language() const {
    const GameManager* gm = GameManager::instance.get();
    return gm ? gm->GameLanguage() : indexOf(kDefaultLanguage);
}

std::string GrownUpsCorner::say(const ScriptableLabel* label) const {
    if (!label) return std::string();
    return label->textIn(language());
}

void GrownUpsCorner::start() {
    // The corner is for grown-ups only: a child who reaches this scene any other way goes back.
    if (!GrownUpsGate::consumePass()) {
        rt::log::error("The grown-ups' corner opens only through its gate");
        LoadingManager::Load(0);
        return;
    }
    if (playerRowTemplate) playerRowTemplate->setActive(false);
    if (editDialog) editDialog->setActive(false);
    if (removeDialog) removeDialog->setActive(false);
    if (syncDialog) syncDialog->setActive(false);
    if (carryDialog) carryDialog->setActive(false);
    if (statusText) statusText->setText("");
    if (detailName) detailNameSize_ = detailName->fontSize;
    for (std::size_t i = 0; i < pictureButtons.size(); ++i) {
        rt::GameObject* b = pictureButtons[i].get();
        if (!b) continue;
        const bool shown = i < pictures.size() && pictures[i];
        b->setActive(shown);
        if (!shown) continue;
        if (rt::Transform* child = b->transform().find("Picture"))
            if (auto* image = child->gameObject().getComponent<rt::Image>()) image->sprite = pictures[i];
    }
    if (GameManager* gm = GameManager::instance.get(); gm && !gm->players().all().empty())
        selected_ = gm->players().all().front().documentId;
    if (GameManager* gm = GameManager::instance.get()) {
        childLanguage_ = gm->GameLanguage();
        const rt::SaveStore store(rt::Application::persistentDataPath());
        if (store.exists(kLanguageFile))
            if (auto saved = store.load(kLanguageFile, "language"); saved && saved->is_number_integer()) {
                const int chosen = saved->get<int>();
                if (chosen == 0 || chosen == 1) gm->GameLanguage(chosen);
            }
    }
    shownLanguage_ = language();
    // Read once: nothing is played while the corner is open, so the journal cannot change under it.
    JournalContents journal;
    std::string error;
    journalRead_ = Journal::read(rt::Application::persistentDataPath(), journal, error);
    if (journalRead_) lessons_ = summarize(journal);
    rebuildList();
}

void GrownUpsCorner::update() {
    // The labels of the scene follow the language by themselves; the texts made here follow too.
    if (language() == shownLanguage_) return;
    shownLanguage_ = language();
    showDetail();
}

void GrownUpsCorner::rebuildList() {
    for (auto& row : rows_) {
        if (!row) continue;
        row->setActive(false);  // gone at once for selectors and taps; destroyed at the frame's end
        engine().destroy(*row);
    }
    rows_.clear();
    rowIds_.clear();
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        rt::log::error("Missing GameManager");
        return;
    }
    const auto& players = gm->players().all();
    guestId_ = gm->GuestDocumentId();
    if (selected_ != guestId_ && !gm->players().find(selected_))
        selected_ = players.empty() ? guestId_ : players.front().documentId;
    struct Entry {
        std::string id, name;
        const rt::Sprite* picture;
    };
    std::vector<Entry> entries;
    if (!guestId_.empty()) entries.push_back({guestId_, say(guestName), guestPicture});
    for (const PlayerEntry& p : players) {
        const rt::Sprite* picture = spriteOf(p.picture);
        if (!picture) rt::log::error("Player " + p.documentId + " has a picture the pack lacks: " + p.picture);
        entries.push_back({p.documentId, p.name, picture});
    }
    rt::Vec2 place;
    auto* templateRect = playerRowTemplate ? playerRowTemplate->rectTransform() : nullptr;
    if (templateRect) place = templateRect->anchoredPosition;
    const bool adding = players.size() < Players::kMaxPlayers;
    const std::size_t places = entries.size() + (adding ? 1 : 0);
    float spacing = rowSpacing;
    if (places > 1 && place.y - listBottom < rowSpacing * static_cast<float>(places - 1))
        spacing = (place.y - listBottom) / static_cast<float>(places - 1);
    const float scale = spacing < rowSpacing ? spacing / rowSpacing : 1.0f;
    auto placeAt = [&](rt::GameObject& o, std::size_t i) {
        if (auto* rect = o.rectTransform()) rect->anchoredPosition = {place.x, place.y - spacing * static_cast<float>(i)};
        o.transform().setLocalScale({scale, scale, 1});
    };
    for (std::size_t i = 0; i < entries.size() && playerRowTemplate; ++i) {
        const Entry& e = entries[i];
        rt::GameObject& row = engine().instantiate(*playerRowTemplate, playerRowTemplate->transform().parent());
        row.setName(e.id == guestId_ ? std::string("Guest") : "Player" + std::to_string(rows_.size() + (guestId_.empty() ? 1 : 0)));
        row.setActive(true);
        placeAt(row, i);
        if (rt::Transform* name = row.transform().find("Name"))
            if (auto* text = name->gameObject().getComponent<rt::Text>())
                showName(*text, e.name, text->fontSize);  // a fresh clone has the template's size
        if (rt::Transform* picture = row.transform().find("Picture"))
            if (auto* image = picture->gameObject().getComponent<rt::Image>()) image->sprite = e.picture;
        if (auto* button = row.getComponent<rt::Button>()) {
            rt::Ref<GrownUpsCorner> self = this;
            button->onClick.addListener([self, id = e.id] {
                if (self) self->SelectPlayer(id);
            });
        }
        rows_.push_back(&row);
        rowIds_.push_back(e.id);
    }
    // A new row is its parent's last child and would be drawn over the dialogs that share that
    // parent: they stay on top.
    for (rt::GameObject* dialog : {editDialog.get(), removeDialog.get()})
        if (dialog) dialog->transform().setAsLastSibling();
    if (addButton) {
        addButton->setActive(adding);
        placeAt(*addButton, entries.size());
    }
    if (rt::GameObject* note = noPlayers.get()) {
        note->setActive(players.empty());
        // Below the add button, wherever the list puts it.
        if (auto* rect = note->rectTransform(); rect && players.empty())
            rect->anchoredPosition = {rect->anchoredPosition.x, place.y - spacing * static_cast<float>(entries.size()) - 150};
    }
    showDetail();
}

void GrownUpsCorner::SelectPlayer(const std::string& documentId) {
    selected_ = documentId;
    showDetail();
}

void GrownUpsCorner::showDetail() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    const bool guest = !p && !selected_.empty() && selected_ == guestId_;
    if (detailPanel) detailPanel->setActive(p != nullptr || guest);
    // The chosen row is marked by a darker colour, so a grown-up sees whose progress shows.
    for (std::size_t i = 0; i < rows_.size() && i < rowIds_.size(); ++i) {
        if (!rows_[i]) continue;
        if (auto* image = rows_[i]->getComponent<rt::Image>()) image->color.a = rowIds_[i] == selected_ ? 1.0f : 0.55f;
    }
    if (!p && !guest) return;
    // The guest is nobody to rename or remove.
    if (changeButton) changeButton->setActive(!guest);
    if (removeButton) removeButton->setActive(!guest);
    if (detailName) showName(*detailName, guest ? say(guestName) : p->name, detailNameSize_);
    if (detailPicture) detailPicture->sprite = guest ? guestPicture : spriteOf(p->picture);
    if (progressFap) progressFap->setText(journalRead_ ? progressText(lessons_, true) : say(noJournal));
    if (progressCsp) progressCsp->setText(journalRead_ ? progressText(lessons_, false) : say(noJournal));
}

std::string GrownUpsCorner::progressText(const std::vector<ReportLesson>& all, bool isFap) const {
    std::vector<ReportLesson> mine = lessonsOf(all, selected_, isFap);
    std::erase_if(mine, [](const ReportLesson& l) { return l.timesDone == 0; });
    std::string out = fill(say(isFap ? trackHeaderFap : trackHeaderCsp), "n", std::to_string(mine.size()));
    if (mine.empty()) return out + "\n" + say(noLessons);
    // The latest first: what a parent asks about is what was played today.
    std::sort(mine.begin(), mine.end(), [](const ReportLesson& a, const ReportLesson& b) { return a.lastDoneAt > b.lastDoneAt; });
    for (std::size_t i = 0; i < mine.size() && i < kLinesPerTrack; ++i) {
        const ReportLesson& l = mine[i];
        std::string line = say(progressLine);
        line = fill(line, "lesson", fill(say(lessonLabel), "n", lessonNumber(l.lessonIndex)));
        line = fill(line, "when", localTime(l.lastDoneAt));
        // A damaged journal's seconds are shown as they are, never wrapped.
        const bool plausible = std::isfinite(l.lastSeconds) && l.lastSeconds >= 0 && l.lastSeconds < 1e9;
        line = fill(line, "seconds", plausible ? std::to_string(std::llround(l.lastSeconds)) : std::to_string(l.lastSeconds));
        line = fill(line, "wrong", std::to_string(l.lastWrongAnswers));
        out += "\n" + line;
    }
    if (mine.size() > kLinesPerTrack)
        out += "\n" + fill(say(moreLessons), "n", std::to_string(mine.size() - kLinesPerTrack));
    return out;
}

// ---- adding and changing ----

void GrownUpsCorner::AddPlayer() {
    editing_ = false;
    chosenPicture_ = 0;
    if (editTitle) editTitle->setText(say(addTitle));
    if (editError) editError->setText("");
    markPicture();
    // Shown first: a field that is not shown takes no focus.
    if (editDialog) editDialog->setActive(true);
    if (nameField) {
        nameField->setText("");
        nameField->focus();
    }
}

void GrownUpsCorner::ChangePlayer() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    if (!p) return;
    editing_ = true;
    chosenPicture_ = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] && pictures[i]->id == p->picture) chosenPicture_ = static_cast<int>(i);
    if (editTitle) editTitle->setPlainText(fill(say(changeTitle), "name", p->name));
    if (editError) editError->setText("");
    markPicture();
    if (editDialog) editDialog->setActive(true);
    if (nameField) {
        nameField->setText(p->name);
        nameField->focus();
    }
}

void GrownUpsCorner::ChoosePicture(int index) {
    if (index < 0 || index >= static_cast<int>(pictures.size()) || !pictures[static_cast<std::size_t>(index)]) return;
    chosenPicture_ = index;
    markPicture();
}

void GrownUpsCorner::markPicture() {
    if (!pictureMark) return;
    const auto i = static_cast<std::size_t>(chosenPicture_);
    rt::GameObject* chosen = i < pictureButtons.size() ? pictureButtons[i].get() : nullptr;
    pictureMark->setActive(chosen != nullptr);
    if (!chosen) return;
    auto* mark = pictureMark->rectTransform();
    auto* button = chosen->rectTransform();
    if (mark && button) mark->anchoredPosition = button->anchoredPosition;
}

void GrownUpsCorner::SaveEdit() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !nameField) return;
    const std::string name = Players::cleanName(nameField->text());
    // The reasons are said here in the corner's language; Players' own reasons go to the log.
    const ScriptableLabel* problem = nullptr;
    if (name.empty()) problem = typeName;
    else if (rt::utf8::length(name) > Players::kMaxNameCharacters || nameField->wasCut()) problem = nameTooLong;
    else if (!editing_ && gm->players().size() >= Players::kMaxPlayers) problem = tooManyPlayers;
    if (problem) {
        if (editError) editError->setText(say(problem));
        return;
    }
    const auto i = static_cast<std::size_t>(chosenPicture_);
    const std::string picture = i < pictures.size() && pictures[i] ? pictures[i]->id : std::string();
    std::string error;
    if (editing_) {
        if (!gm->RenamePlayer(selected_, name, picture, error)) {
            rt::log::error("Could not change the player " + selected_ + ": " + error);
            if (editError) editError->setText(say(notSaved));
            return;
        }
    } else {
        const auto added = gm->AddPlayer(name, picture, error);
        if (!added) {
            rt::log::error("Could not add a player: " + error);
            if (editError) editError->setText(say(notSaved));
            return;
        }
        selected_ = added->documentId;
    }
    if (nameField) nameField->blur();
    if (editDialog) editDialog->setActive(false);
    rebuildList();
    if (!editing_ && gm->players().size() == 1) askCarryOver(selected_, name);
}

namespace {
constexpr const char* kCarryAskedKey = "guestCarryAsked";
}  // namespace

void GrownUpsCorner::askCarryOver(const std::string& documentId, const std::string& name) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !carryDialog) return;
    rt::SaveStore store(rt::Application::persistentDataPath());
    if (store.exists(kLanguageFile) && store.hasKey(kLanguageFile, kCarryAskedKey)) return;  // asked once
    const std::vector<GameSessions> lessons = gm->GuestLessons();
    if (lessons.empty()) return;
    store.save(kLanguageFile, kCarryAskedKey, true);
    carryTo_ = documentId;
    if (carryQuestion) carryQuestion->setPlainText(fill(say(carryAsk), "name", name));
    if (carryLessons) {
        std::string list;
        for (const GameSessions& g : lessons) {
            if (!list.empty()) list += ", ";
            list += fill(say(lessonLabel), "n", lessonNumber(g.sessionIndex));
        }
        carryLessons->setPlainText(list);
    }
    carryDialog->transform().setAsLastSibling();
    carryDialog->setActive(true);
}

void GrownUpsCorner::CarryOver() {
    if (carryDialog) carryDialog->setActive(false);
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(carryTo_) : nullptr;
    if (!p) return;
    std::string error;
    if (!gm->CarryGuestOver(carryTo_, error)) {
        rt::log::error("Could not carry the guest's lessons over: " + error);
        showStatus(say(notSaved));
        return;
    }
    showStatus(fill(say(carryDone), "name", p->name));
}

void GrownUpsCorner::KeepApart() {
    if (carryDialog) carryDialog->setActive(false);
}

void GrownUpsCorner::CancelEdit() {
    if (nameField) nameField->blur();
    if (editDialog) editDialog->setActive(false);
}

// ---- removing ----

void GrownUpsCorner::RemovePlayer() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    if (!p) return;
    removeStep_ = 1;
    if (removeQuestion) removeQuestion->setPlainText(fill(say(removeAsk), "name", p->name));
    if (removeConfirmLabel) removeConfirmLabel->setText(say(removeLabel));
    if (removeDialog) removeDialog->setActive(true);
}

void GrownUpsCorner::ConfirmRemove() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    if (!p || removeStep_ == 0) return CancelRemove();
    if (removeStep_ == 1) {
        // Asked twice: a slip of the finger must not end a child's record.
        removeStep_ = 2;
        if (removeQuestion) removeQuestion->setPlainText(fill(say(removeAskAgain), "name", p->name));
        if (removeConfirmLabel) removeConfirmLabel->setText(say(removeAgainLabel));
        return;
    }
    const std::string name = p->name;
    std::string error;
    const auto copy = gm->RemovePlayer(selected_, error);
    CancelRemove();
    if (!copy) {
        rt::log::error("Could not remove the player " + selected_ + ": " + error);
        showStatus(say(notSaved));
        return;
    }
    std::string status = fill(say(removed), "name", name);
    status = fill(status, "file", copy->empty() ? std::string("-") : copy->string());
    rebuildList();
    showStatus(status);
}

void GrownUpsCorner::CancelRemove() {
    removeStep_ = 0;
    if (removeDialog) removeDialog->setActive(false);
}

// ---- the rest ----

void GrownUpsCorner::OpenReport() {
    GameManager* gm = GameManager::instance.get();
    if (!report || !gm) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    const PlayerEntry* p = gm->players().find(selected_);
    const bool guest = !p && !selected_.empty() && selected_ == guestId_;
    if (!p && !guest) return;
    report->Open(selected_, guest ? say(guestName) : p->name, journalRead_ ? &lessons_ : nullptr);
}

void GrownUpsCorner::saveReport(ReportFormat format) {
    std::filesystem::path written;
    std::string error;
    if (!exportReport(rt::Application::persistentDataPath(), format, written, error)) {
        rt::log::error("The report was not saved: " + error);
        showStatus(say(reportNotSaved));
        return;
    }
    rt::log::info("Saved the report " + written.string());
    showStatus(fill(say(reportSaved), "file", written.string()));
}

// ---- the school ----

void GrownUpsCorner::OpenSync() {
    std::string error;
    const std::optional<SyncSettings> now = loadSyncSettings(rt::Application::persistentDataPath(), error);
    if (!error.empty()) rt::log::error("Sync settings " + error);
    if (syncError) syncError->setText("");
    if (syncDialog) syncDialog->setActive(true);
    // The key is never shown again once kept: the grown-up types a new one to change it.
    if (syncKeyField) syncKeyField->setText("");
    if (syncAddressField) {
        syncAddressField->setText(now ? now->address : std::string());
        syncAddressField->focus();
    }
}

void GrownUpsCorner::SaveSync() {
    if (!syncAddressField || !syncKeyField) return;
    std::string why;
    const std::optional<std::string> address = normalizeSyncAddress(syncAddressField->text(), why);
    if (!address) {
        if (syncError) syncError->setText(say(syncBadAddress));
        return;
    }
    const std::string key = normalizeSyncKey(syncKeyField->text());
    if (key.size() < 16) {
        if (syncError) syncError->setText(say(syncBadKey));
        syncKeyField->focus();
        return;
    }
    GameManager* gm = GameManager::instance.get();
    Journal* journal = gm ? gm->journal() : nullptr;
    if (!journal || journal->deviceId().empty()) {
        rt::log::error("Sync settings not saved: this device has no journal to send");
        if (syncError) syncError->setText(say(syncNotSaved));
        return;
    }
    const SyncSettings settings{*address, key, journal->deviceId()};
    if (!saveSyncSettings(rt::Application::persistentDataPath(), settings, why)) {
        rt::log::error("Sync settings not saved: " + why);
        if (syncError) syncError->setText(say(syncNotSaved));
        return;
    }
    rt::log::info("Sync: this device now sends its journal to " + *address);
    syncSettingsChanged(settings);
    CancelSync();
    showStatus(fill(say(syncSaved), "address", *address));
}

void GrownUpsCorner::CancelSync() {
    if (syncAddressField) syncAddressField->blur();
    if (syncKeyField) syncKeyField->blur();
    if (syncDialog) syncDialog->setActive(false);
}

void GrownUpsCorner::showStatus(const std::string& text) {
    if (statusText) statusText->setPlainText(text);  // it may hold a player's name
}

void GrownUpsCorner::SwitchLanguage() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->GameLanguage(gm->GameLanguage() == 0 ? 1 : 0);
    rt::SaveStore(rt::Application::persistentDataPath()).save(kLanguageFile, "language", gm->GameLanguage());
}

void GrownUpsCorner::onDestroy() {
    // The child's screens keep the language of the child's last track.
    if (GameManager* gm = GameManager::instance.get(); gm && childLanguage_ >= 0) gm->GameLanguage(childLanguage_);
}

void GrownUpsCorner::Leave() {
    if (nameField) nameField->blur();
    CancelSync();
    LoadingManager::Load(0);
}

namespace {
bool cornerOpenedBrowser = false;  // the browser was opened from the corner and not yet left
}  // namespace

void GrownUpsCorner::OpenBrowser() {
    if (nameField) nameField->blur();
    CancelSync();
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
