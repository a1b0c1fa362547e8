/*
 * Runs the players' part of the corner: a list of rows, the detail of the chosen one, and the
 * dialogs that add, change or remove a player or carry the guest's lessons over. open() must come
 * first, as it takes the journal's lessons and builds the list. After that selected_ is the shared
 * thread: the detail, the edit and the removal all look the player up by that id again, so a
 * vanished player leads to no action. Changes go through GameManager, and a successful add, edit
 * or removal ends in rebuildList(), which repairs the selection and calls showDetail().
 */
#include "shell/CornerPlayers.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/GameManager.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SaveStore.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/CornerLanguage.h"
#include "shell/GrownUpsCorner.h"

namespace dalawa {

// The names given here are the keys a scene file uses, so renaming one means changing the scenes
// as well. SelectPlayer() is not registered; rebuildList() binds it to the rows' buttons in code.
DALAWA_REGISTER(CornerPlayers)
void CornerPlayers::reflect(rt::TypeBuilder<CornerPlayers>& t) {
    t.field("playerRowTemplate", &CornerPlayers::playerRowTemplate);
    t.field("addButton", &CornerPlayers::addButton);
    t.field("rowSpacing", &CornerPlayers::rowSpacing);
    t.field("noPlayers", &CornerPlayers::noPlayers);
    t.field("guestPicture", &CornerPlayers::guestPicture);
    t.field("guestName", &CornerPlayers::guestName);
    t.field("changeButton", &CornerPlayers::changeButton);
    t.field("removeButton", &CornerPlayers::removeButton);
    t.field("listBottom", &CornerPlayers::listBottom);
    t.field("carryDialog", &CornerPlayers::carryDialog);
    t.field("carryQuestion", &CornerPlayers::carryQuestion);
    t.field("carryLessons", &CornerPlayers::carryLessons);
    t.field("carryAsk", &CornerPlayers::carryAsk);
    t.field("carryDone", &CornerPlayers::carryDone);
    t.field("detailPanel", &CornerPlayers::detailPanel);
    t.field("detailPicture", &CornerPlayers::detailPicture);
    t.field("detailName", &CornerPlayers::detailName);
    t.field("progressFap", &CornerPlayers::progressFap);
    t.field("progressCsp", &CornerPlayers::progressCsp);
    t.field("editDialog", &CornerPlayers::editDialog);
    t.field("editTitle", &CornerPlayers::editTitle);
    t.field("nameField", &CornerPlayers::nameField);
    t.field("editError", &CornerPlayers::editError);
    t.field("pictures", &CornerPlayers::pictures);
    t.field("pictureButtons", &CornerPlayers::pictureButtons);
    t.field("pictureMark", &CornerPlayers::pictureMark);
    t.field("removeDialog", &CornerPlayers::removeDialog);
    t.field("removeQuestion", &CornerPlayers::removeQuestion);
    t.field("removeConfirmLabel", &CornerPlayers::removeConfirmLabel);
    t.field("lessonLabel", &CornerPlayers::lessonLabel);
    t.field("progressLine", &CornerPlayers::progressLine);
    t.field("trackHeaderFap", &CornerPlayers::trackHeaderFap);
    t.field("trackHeaderCsp", &CornerPlayers::trackHeaderCsp);
    t.field("noLessons", &CornerPlayers::noLessons);
    t.field("moreLessons", &CornerPlayers::moreLessons);
    t.field("noJournal", &CornerPlayers::noJournal);
    t.field("addTitle", &CornerPlayers::addTitle);
    t.field("changeTitle", &CornerPlayers::changeTitle);
    t.field("typeName", &CornerPlayers::typeName);
    t.field("nameTooLong", &CornerPlayers::nameTooLong);
    t.field("tooManyPlayers", &CornerPlayers::tooManyPlayers);
    t.field("notSaved", &CornerPlayers::notSaved);
    t.field("removeAsk", &CornerPlayers::removeAsk);
    t.field("removeAskAgain", &CornerPlayers::removeAskAgain);
    t.field("removeLabel", &CornerPlayers::removeLabel);
    t.field("removeAgainLabel", &CornerPlayers::removeAgainLabel);
    t.field("removed", &CornerPlayers::removed);
    t.op("AddPlayer", &CornerPlayers::AddPlayer);
    t.op("ChangePlayer", &CornerPlayers::ChangePlayer);
    t.op("ChoosePicture", &CornerPlayers::ChoosePicture);
    t.op("SaveEdit", &CornerPlayers::SaveEdit);
    t.op("CancelEdit", &CornerPlayers::CancelEdit);
    t.op("RemovePlayer", &CornerPlayers::RemovePlayer);
    t.op("ConfirmRemove", &CornerPlayers::ConfirmRemove);
    t.op("CancelRemove", &CornerPlayers::CancelRemove);
    t.op("CarryOver", &CornerPlayers::CarryOver);
    t.op("KeepApart", &CornerPlayers::KeepApart);
}

namespace {

// The corner's shared ways of saying things, short.
constexpr auto cornerSay = &GrownUpsCorner::say;
constexpr auto cornerFill = &GrownUpsCorner::fill;
constexpr auto cornerLessonNumber = &GrownUpsCorner::lessonNumber;

// "2026-12-24T02:05:00Z" as the device's local "12-24 10:05" (short enough for one line beside the
// lesson, seconds and wrong answers; the report has the year); the text itself when it is not one.
std::string cornerLocalTime(const std::string& utc) {
    // Zeroed first, because get_time fills only the fields its format names.
    std::tm tm{};
    std::istringstream in(utc);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    if (in.fail()) return utc;
    // timegm reads the fields as UTC; mktime would take them as local time and shift the result by
    // the device's offset.
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%m-%d %H:%M");
    return out.str();
}

// Gives nullptr both when no pack is loaded and when the pack lacks the id, so callers must accept
// an empty picture.
const rt::Sprite* cornerSprite(const std::string& id) {
    const rt::ContentPack* pack = rt::Engine::current().content();
    return pack ? pack->sprite(id) : nullptr;
}

// A typed name on one line of its label, at most maxSize, smaller when it is long.
void showCornerName(rt::Text& text, const std::string& name, float maxSize) {
    text.setPlainText(name);
    const rt::RectTransform* rect = text.gameObject().rectTransform();
    // Without a rectangle there is no width to fit into, so the full size is used.
    text.fontSize = rect ? rt::fittingFontSize(name, text.font, maxSize, rect->size().x, true) : maxSize;
}

}  // namespace

// A null list means the journal could not be read, and the detail then shows noJournal; an empty
// list means it was read and holds nothing, which shows noLessons. The lessons are copied, so the
// caller's list need not outlive the call.
void CornerPlayers::open(const std::vector<ReportLesson>* lessons) {
    opened_ = true;
    journalRead_ = lessons != nullptr;
    lessons_ = lessons ? *lessons : std::vector<ReportLesson>();
    if (playerRowTemplate) playerRowTemplate->setActive(false);
    if (editDialog) editDialog->setActive(false);
    if (removeDialog) removeDialog->setActive(false);
    if (carryDialog) carryDialog->setActive(false);
    // Taken before showDetail() first shrinks the label for a long name, so that later names are
    // fitted from the scene's own size.
    if (detailName) detailNameSize_ = detailName->fontSize;
    for (std::size_t i = 0; i < pictureButtons.size(); ++i) {
        rt::GameObject* b = pictureButtons[i].get();
        if (!b) continue;
        // Buttons and pictures pair up by index. With 8 buttons and 6 pictures, buttons 6 and 7
        // are hidden, and so is a button whose picture entry is empty.
        const bool shown = i < pictures.size() && pictures[i];
        b->setActive(shown);
        if (!shown) continue;
        if (rt::Transform* child = b->transform().find("Picture"))
            if (auto* image = child->gameObject().getComponent<rt::Image>()) image->sprite = pictures[i];
    }
    GameManager* gm = GameManager::instance.get();
    // With no players the selection is left alone here, and rebuildList() falls back to the guest.
    if (gm && !gm->players().all().empty()) selected_ = gm->players().all().front().documentId;
    // Recorded before the texts are made, so the first update() does not make them a second time.
    shownLanguage_ = gm ? ActivityContext::current().languageIndex() : -1;
    rebuildList();
}

void CornerPlayers::update() {
    // The labels of the scene follow the language by themselves; the texts made here follow too.
    if (!opened_ || !GameManager::instance) return;
    const int language = ActivityContext::current().languageIndex();
    // Runs on each update, so it stops here unless the language has really changed.
    if (language == shownLanguage_) return;
    shownLanguage_ = language;
    showDetail();
}

// The player's name, the guest's label in the corner's language, or an empty string when the
// selection is neither.
std::string CornerPlayers::selectedName() const {
    GameManager* gm = GameManager::instance.get();
    if (const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr) return p->name;
    return !selected_.empty() && selected_ == guestId_ ? cornerSay(guestName) : std::string();
}

void CornerPlayers::blur() {
    if (nameField) nameField->blur();
}

// Throws the old rows away and makes new ones from the manager's current players, the guest first
// when there is one. It must run after a change to the players, since the rows hold copies of
// names and ids.
void CornerPlayers::rebuildList() {
    for (auto& row : rows_) {
        if (!row) continue;
        row->setActive(false);  // gone at once for selectors and taps; destroyed at the frame's end
        engine().destroy(*row);
    }
    // rows_ and rowIds_ run in parallel, and showDetail() pairs them by index, so they are cleared
    // and filled together.
    rows_.clear();
    rowIds_.clear();
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        rt::log::error("Missing GameManager");
        return;
    }
    const auto& players = gm->players().all();
    // Read again before the selection is checked, because a selection equal to the guest's id is
    // valid although no player has it.
    guestId_ = gm->GuestDocumentId();
    // After a removal the old id is found no more, so the choice moves to the first player, or to
    // the guest when none is left.
    if (selected_ != guestId_ && !gm->players().find(selected_))
        selected_ = players.empty() ? guestId_ : players.front().documentId;
    struct Entry {
        std::string id, name;
        const rt::Sprite* picture;
    };
    std::vector<Entry> entries;
    if (!guestId_.empty()) entries.push_back({guestId_, cornerSay(guestName), guestPicture});
    for (const PlayerEntry& p : players) {
        const rt::Sprite* picture = cornerSprite(p.picture);
        // Only logged: the player still gets a row, just without a picture, and can be chosen and
        // given another one.
        if (!picture) rt::log::error("Player " + p.documentId + " has a picture the pack lacks: " + p.picture);
        entries.push_back({p.documentId, p.name, picture});
    }
    rt::Vec2 place;
    auto* templateRect = playerRowTemplate ? playerRowTemplate->rectTransform() : nullptr;
    if (templateRect) place = templateRect->anchoredPosition;
    // At the limit the add button is hidden and takes up no place in the list.
    const bool adding = players.size() < Players::kMaxPlayers;
    const std::size_t places = entries.size() + (adding ? 1 : 0);
    float spacing = rowSpacing;
    // Squeezes the list when it would run below listBottom. With the template at y 300, listBottom
    // -300, rowSpacing 150 and 6 places, 600 is less than 750, so spacing becomes 120 and scale
    // 0.8. A single place has no gap to divide by and keeps rowSpacing.
    if (places > 1 && place.y - listBottom < rowSpacing * static_cast<float>(places - 1))
        spacing = (place.y - listBottom) / static_cast<float>(places - 1);
    const float scale = spacing < rowSpacing ? spacing / rowSpacing : 1.0f;
    auto placeAt = [&](rt::GameObject& o, std::size_t i) {
        // Place 0 is the template's own position and later ones go down from it; the rows shrink
        // by the same ratio as the gaps, so they do not overlap more than at full size.
        if (auto* rect = o.rectTransform()) rect->anchoredPosition = {place.x, place.y - spacing * static_cast<float>(i)};
        o.transform().setLocalScale({scale, scale, 1});
    };
    for (std::size_t i = 0; i < entries.size() && playerRowTemplate; ++i) {
        const Entry& e = entries[i];
        rt::GameObject& row = engine().instantiate(*playerRowTemplate, playerRowTemplate->transform().parent());
        // Beside the template, so the corner's dialogs, later siblings, still draw over the rows.
        row.transform().setSiblingIndex(playerRowTemplate->transform().siblingIndex() + 1 + static_cast<int>(i));
        // Numbers players from 1 whether or not a guest row comes first: with a guest the first
        // player finds rows_.size() at 1, without one it finds 0 and adds 1.
        row.setName(e.id == guestId_ ? std::string("Guest") : "Player" + std::to_string(rows_.size() + (guestId_.empty() ? 1 : 0)));
        row.setActive(true);
        placeAt(row, i);
        if (rt::Transform* name = row.transform().find("Name"))
            if (auto* text = name->gameObject().getComponent<rt::Text>())
                showCornerName(*text, e.name, text->fontSize);  // a fresh clone has the template's size
        if (rt::Transform* picture = row.transform().find("Picture"))
            if (auto* image = picture->gameObject().getComponent<rt::Image>()) image->sprite = e.picture;
        if (auto* button = row.getComponent<rt::Button>()) {
            // The listener holds a reference it can test, in case the component is gone when the
            // tap comes, and its own copy of the id, because entries ends with this call.
            rt::Ref<CornerPlayers> self = this;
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
        // Index entries.size() is the first place after the last row, which is why places counted
        // one more for the button.
        placeAt(*addButton, entries.size());
    }
    if (rt::GameObject* note = noPlayers.get()) {
        // Depends on the players alone, so the note also shows while the guest has a row.
        note->setActive(players.empty());
        // Below the add button, wherever the list puts it.
        if (auto* rect = note->rectTransform(); rect && players.empty())
            rect->anchoredPosition = {rect->anchoredPosition.x, place.y - spacing * static_cast<float>(entries.size()) - 150};
    }
    showDetail();
}

// The rows stay as they are; showDetail() moves the highlight and fills the panel for the new id.
void CornerPlayers::SelectPlayer(const std::string& documentId) {
    selected_ = documentId;
    showDetail();
}

// Refills the panel and the row highlight from selected_. It changes no player data, so it can be
// called again whenever the selection or the language changes.
void CornerPlayers::showDetail() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    // The test for an empty selection matters: with no guest both ids are empty and would
    // otherwise count as a match.
    const bool guest = !p && !selected_.empty() && selected_ == guestId_;
    // When the selection is neither a player nor the guest the panel is hidden, and the code below
    // leaves its old contents untouched.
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
    // Fitted from the remembered size, not the label's present one; otherwise one long name would
    // keep all later names small.
    if (detailName) showCornerName(*detailName, guest ? cornerSay(guestName) : p->name, detailNameSize_);
    if (detailPicture) detailPicture->sprite = guest ? guestPicture : cornerSprite(p->picture);
    if (progressFap) progressFap->setText(journalRead_ ? progressText(true) : cornerSay(noJournal));
    if (progressCsp) progressCsp->setText(journalRead_ ? progressText(false) : cornerSay(noJournal));
}

// Builds the text of one track for the selected id: a header with the count, then up to
// kLinesPerTrack lessons, then how many were left out. The caller must check journalRead_ first,
// because an unread journal would look like no lessons here.
std::string CornerPlayers::progressText(bool isFap) const {
    std::vector<ReportLesson> mine = lessonsOf(lessons_, selected_, isFap);
    // Lessons begun but never finished are dropped before counting, so the header's number covers
    // finished ones only.
    std::erase_if(mine, [](const ReportLesson& l) { return l.timesDone == 0; });
    std::string out = cornerFill(cornerSay(isFap ? trackHeaderFap : trackHeaderCsp), "n", std::to_string(mine.size()));
    if (mine.empty()) return out + "\n" + cornerSay(noLessons);
    // The latest first: what a parent asks about is what was played today.
    std::sort(mine.begin(), mine.end(), [](const ReportLesson& a, const ReportLesson& b) { return a.lastDoneAt > b.lastDoneAt; });
    for (std::size_t i = 0; i < mine.size() && i < kLinesPerTrack; ++i) {
        const ReportLesson& l = mine[i];
        std::string line = cornerSay(progressLine);
        line = cornerFill(line, "lesson", cornerFill(cornerSay(lessonLabel), "n", cornerLessonNumber(l.lessonIndex)));
        line = cornerFill(line, "when", cornerLocalTime(l.lastDoneAt));
        // A damaged journal's seconds are shown as they are, never wrapped.
        const bool plausible = std::isfinite(l.lastSeconds) && l.lastSeconds >= 0 && l.lastSeconds < 1e9;
        // llround has no dependable result for NaN or values too large for its type, hence the
        // check. 42.6 becomes "43", while -1 is printed as "-1.000000".
        line = cornerFill(line, "seconds", plausible ? std::to_string(std::llround(l.lastSeconds)) : std::to_string(l.lastSeconds));
        line = cornerFill(line, "wrong", std::to_string(l.lastWrongAnswers));
        out += "\n" + line;
    }
    // The header counted all finished lessons, so two more than kLinesPerTrack gives a last line
    // with 2.
    if (mine.size() > kLinesPerTrack)
        out += "\n" + cornerFill(cornerSay(moreLessons), "n", std::to_string(mine.size() - kLinesPerTrack));
    return out;
}

// ---- adding and changing ----

void CornerPlayers::AddPlayer() {
    // SaveEdit() serves both dialogs and tells them apart by this flag alone.
    editing_ = false;
    chosenPicture_ = 0;
    if (editTitle) editTitle->setText(cornerSay(addTitle));
    if (editError) editError->setText("");
    markPicture();
    // Shown first: a field that is not shown takes no focus.
    if (editDialog) editDialog->setActive(true);
    if (nameField) {
        nameField->setText("");
        nameField->focus();
    }
}

void CornerPlayers::ChangePlayer() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    // The guest is not among the players, so the dialog does not open for it even if this is
    // called.
    if (!p) return;
    editing_ = true;
    // Index 0 stays marked when the player's picture is not among the choices.
    chosenPicture_ = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] && pictures[i]->id == p->picture) chosenPicture_ = static_cast<int>(i);
    if (editTitle) editTitle->setPlainText(cornerFill(cornerSay(changeTitle), "name", p->name));
    if (editError) editError->setText("");
    markPicture();
    if (editDialog) editDialog->setActive(true);
    if (nameField) {
        nameField->setText(p->name);
        nameField->focus();
    }
}

void CornerPlayers::ChoosePicture(int index) {
    // The negative test comes first, since a negative index cast to an unsigned type would be
    // huge. An index without a picture keeps the earlier choice.
    if (index < 0 || index >= static_cast<int>(pictures.size()) || !pictures[static_cast<std::size_t>(index)]) return;
    chosenPicture_ = index;
    markPicture();
}

void CornerPlayers::markPicture() {
    if (!pictureMark) return;
    const auto i = static_cast<std::size_t>(chosenPicture_);
    rt::GameObject* chosen = i < pictureButtons.size() ? pictureButtons[i].get() : nullptr;
    pictureMark->setActive(chosen != nullptr);
    if (!chosen) return;
    auto* mark = pictureMark->rectTransform();
    auto* button = chosen->rectTransform();
    // Only the position is copied, so the mark lines up when it shares the buttons' parent and
    // anchors.
    if (mark && button) mark->anchoredPosition = button->anchoredPosition;
}

// Checks the typed name, stores it as a new player or a change to the selected one, and closes the
// dialog only on success. After a failure the dialog stays open with the text still in it, so the
// grown-up can try again.
void CornerPlayers::SaveEdit() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !nameField) return;
    // The cleaned name is both what the checks below see and what is stored. Length is counted in
    // characters, not bytes, so an accented letter does not use up more of the limit. A full list
    // blocks adding but not changing.
    const std::string name = Players::cleanName(nameField->text());
    // The reasons are said here in the corner's language; Players' own reasons go to the log.
    const ScriptableLabel* problem = nullptr;
    if (name.empty()) problem = typeName;
    else if (rt::utf8::length(name) > Players::kMaxNameCharacters || nameField->wasCut()) problem = nameTooLong;
    else if (!editing_ && gm->players().size() >= Players::kMaxPlayers) problem = tooManyPlayers;
    if (problem) {
        if (editError) editError->setText(cornerSay(problem));
        return;
    }
    const auto i = static_cast<std::size_t>(chosenPicture_);
    // Empty when the chosen index has no picture, for instance when the scene lists none.
    const std::string picture = i < pictures.size() && pictures[i] ? pictures[i]->id : std::string();
    std::string error;
    if (editing_) {
        if (!gm->RenamePlayer(selected_, name, picture, error)) {
            rt::log::error("Could not change the player " + selected_ + ": " + error);
            if (editError) editError->setText(cornerSay(notSaved));
            return;
        }
    } else {
        const auto added = gm->AddPlayer(name, picture, error);
        if (!added) {
            rt::log::error("Could not add a player: " + error);
            if (editError) editError->setText(cornerSay(notSaved));
            return;
        }
        // Set before rebuildList(), which keeps a valid selection, so the new player's detail
        // shows at once.
        selected_ = added->documentId;
    }
    if (nameField) nameField->blur();
    if (editDialog) editDialog->setActive(false);
    rebuildList();
    // Only the addition that leaves exactly one player asks. It follows rebuildList(), which moves
    // the other dialogs to the front, so that the question ends up on top.
    if (!editing_ && gm->players().size() == 1) askCarryOver(selected_, name);
}

namespace {
// Stored in corner.json beside the language; under another key name, the question would be asked
// again.
constexpr const char* kCarryAskedKey = "guestCarryAsked";
}  // namespace

void CornerPlayers::askCarryOver(const std::string& documentId, const std::string& name) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !carryDialog) return;
    rt::SaveStore store(rt::Application::persistentDataPath());
    // Only the key's presence counts, not its value. Removing the sole player and adding another
    // brings the count back to 1, and this stops a second question.
    if (store.exists(CornerLanguage::kFile) && store.hasKey(CornerLanguage::kFile, kCarryAskedKey)) return;  // asked once
    const std::vector<GameSessions> lessons = gm->GuestLessons();
    // Leaves before the key is saved, so a guest without lessons does not use up the one question.
    if (lessons.empty()) return;
    // Saved when the question appears, not when it is answered, so closing the corner without an
    // answer also counts as asked.
    store.save(CornerLanguage::kFile, kCarryAskedKey, true);
    // Kept apart from selected_, so the answer goes to the player named in the question whatever
    // row is chosen meanwhile.
    carryTo_ = documentId;
    if (carryQuestion) carryQuestion->setPlainText(cornerFill(cornerSay(carryAsk), "name", name));
    if (carryLessons) {
        std::string list;
        for (const GameSessions& g : lessons) {
            if (!list.empty()) list += ", ";
            list += cornerFill(cornerSay(lessonLabel), "n", cornerLessonNumber(g.sessionIndex));
        }
        carryLessons->setPlainText(list);
    }
    carryDialog->transform().setAsLastSibling();
    carryDialog->setActive(true);
}

void CornerPlayers::CarryOver() {
    // Closed first, so the dialog goes away on success, on failure and when the player no longer
    // exists.
    if (carryDialog) carryDialog->setActive(false);
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(carryTo_) : nullptr;
    if (!p) return;
    std::string error;
    if (!gm->CarryGuestOver(carryTo_, error)) {
        rt::log::error("Could not carry the guest's lessons over: " + error);
        GrownUpsCorner::tell(*this, cornerSay(notSaved));
        return;
    }
    GrownUpsCorner::tell(*this, cornerFill(cornerSay(carryDone), "name", p->name));
}

void CornerPlayers::KeepApart() {
    // Nothing else to record: askCarryOver() has already noted that the question was put.
    if (carryDialog) carryDialog->setActive(false);
}

void CornerPlayers::CancelEdit() {
    // The typed text and chosen picture are simply left behind; AddPlayer() and ChangePlayer() set
    // both afresh.
    if (nameField) nameField->blur();
    if (editDialog) editDialog->setActive(false);
}

// ---- removing ----

void CornerPlayers::RemovePlayer() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    if (!p) return;
    // removeStep_ is 0 with no removal under way, 1 after the first question and 2 after the
    // second; only a confirmation at 2 removes.
    removeStep_ = 1;
    if (removeQuestion) removeQuestion->setPlainText(cornerFill(cornerSay(removeAsk), "name", p->name));
    if (removeConfirmLabel) removeConfirmLabel->setText(cornerSay(removeLabel));
    if (removeDialog) removeDialog->setActive(true);
}

void CornerPlayers::ConfirmRemove() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* p = gm ? gm->players().find(selected_) : nullptr;
    // A confirmation with no question open, or for a player who is gone, just closes the dialog.
    if (!p || removeStep_ == 0) return CancelRemove();
    if (removeStep_ == 1) {
        // Asked twice: a slip of the finger must not end a child's record.
        removeStep_ = 2;
        if (removeQuestion) removeQuestion->setPlainText(cornerFill(cornerSay(removeAskAgain), "name", p->name));
        if (removeConfirmLabel) removeConfirmLabel->setText(cornerSay(removeAgainLabel));
        return;
    }
    // Copied before the removal, because p points at the entry about to go and the message still
    // needs the name.
    const std::string name = p->name;
    std::string error;
    const auto copy = gm->RemovePlayer(selected_, error);
    // Resets the step on both outcomes, so a new attempt after a failure begins with the first
    // question again.
    CancelRemove();
    if (!copy) {
        rt::log::error("Could not remove the player " + selected_ + ": " + error);
        GrownUpsCorner::tell(*this, cornerSay(notSaved));
        return;
    }
    std::string status = cornerFill(cornerSay(removed), "name", name);
    // The removal can succeed with an empty path, and the message then shows "-" in place of a
    // file.
    status = cornerFill(status, "file", copy->empty() ? std::string("-") : copy->string());
    // selected_ still holds the removed id until this call picks another.
    rebuildList();
    GrownUpsCorner::tell(*this, status);
}

void CornerPlayers::CancelRemove() {
    // Also the common ending of ConfirmRemove(); without the reset, a later confirmation could
    // skip the first question.
    removeStep_ = 0;
    if (removeDialog) removeDialog->setActive(false);
}

}  // namespace dalawa
