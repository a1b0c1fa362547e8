/*
 * Runs the letter-tile scene from first layout to end screen. start() chooses and shuffles the
 * content list once, then SetupGame walks it by currentSelectedPoolIndex, laying out slots and a
 * shuffled row of tiles for one record at a time. Each tile that lands calls back into
 * GameEndChecker, which refits the strip, cheers full rows and starts a routine that counts the
 * letter. When the count reaches maxCorrectAnswers, the routine either lays out the next record or
 * finishes the visit. The clue and the scrolling read the same current record and strip but never
 * touch the count.
 */
#include "activities/drag/ScrabbleGameManager.h"

#include <algorithm>

#include "activities/drag/ScrabbleAnswerData.h"
#include "activities/drag/ScrabbleGameHandler.h"
#include "core/AudioManager.h"
#include "core/ExtendedLerp.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"
#include "shell/HoldToHear.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

// Canvas units between the two positions that an arrow press hands to Smootherstep.
constexpr float kScrollStep = 100;

// Null both when the child is absent and when it carries no Text, so callers test one pointer for
// either case.
rt::Text* labelOn(rt::GameObject& o, std::size_t child) {
    rt::Transform* t = o.transform().child(child);
    return t ? t->gameObject().getComponent<rt::Text>() : nullptr;
}

// The first two words of a record, as far as it has them.
std::size_t wordsOf(const ScriptableScrabbleAssets& r) { return std::min<std::size_t>(r.answers.size(), 2); }

}  // namespace

DALAWA_REGISTER(ScriptableScrabbleAssets)
void ScriptableScrabbleAssets::reflect(rt::TypeBuilder<ScriptableScrabbleAssets>& t) {
    // The three lists are parallel: entry w of each belongs to word w. Nothing makes them equally
    // long, so code that reads a clip or picture checks that list's own size first.
    t.field("answers", &ScriptableScrabbleAssets::answers);
    t.field("answersClip", &ScriptableScrabbleAssets::answersClip);
    t.field("answersPicture", &ScriptableScrabbleAssets::answersPicture);
}

// Built once, at the first call, and shared by reflect, AssetSetup and validateContent, so a row
// added here reaches all three. Fap22_2 serves the remaining lessons of both tracks; a change to
// its content is seen in both.
const ScrabbleGameManager::Slots& ScrabbleGameManager::slots() {
    static const Slots table{
        {Track::FAP, 21, kAnyVisit, "Fap21"},
        {Track::FAP, 26, kAnyVisit, "Fap26_1"},
        {Track::FAP, 41, kAnyVisit, "Fap41_2"},
        {Track::FAP, kOtherLesson, kAnyVisit, "Fap22_2"},
        {Track::CSP, kOtherLesson, kAnyVisit, "Fap22_2", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(ScrabbleGameManager)
void ScrabbleGameManager::reflect(rt::TypeBuilder<ScrabbleGameManager>& t) {
    using GM = ScrabbleGameManager;
    slots().reflect(t);
    t.field("answerSprite", &GM::answerSprite);
    t.field("firstRowParent", &GM::firstRowParent);
    t.field("secondRowParent", &GM::secondRowParent);
    t.field("choicesRowParent", &GM::choicesRowParent);
    t.field("activityFrame", &GM::activityFrame);
    t.field("cardTemplate", &GM::cardTemplate);
    t.field("clueCard", &GM::clueCard);
    t.field("cluePanel", &GM::cluePanel);
    t.field("choicesContainerRect", &GM::choicesContainerRect);
    t.field("firstRowPicture", &GM::firstRowPicture);
    t.field("secondRowPicture", &GM::secondRowPicture);
    t.field("wordDoneSFX", &GM::wordDoneSFX);
    t.op("SetupGame", &GM::SetupGame);
    t.op("GameEndChecker", &GM::GameEndChecker);
    t.op("ShowClueInfo", &GM::ShowClueInfo);
    t.op("MoveContainerRight", &GM::MoveContainerRight);
    t.op("MoveContainerLeft", &GM::MoveContainerLeft);
}

// Walks the word by code points, not bytes, so "ñ" is one step although UTF-8 stores it in two
// bytes. "ngipin" gives NG, I, P, I, N when filipino (five tiles) and N, G, I, P, I, N otherwise
// (six). Slots and tiles both take their letters from here, which is why they can be compared as
// plain strings.
std::vector<std::string> ScrabbleGameManager::LettersOf(std::string_view word, bool filipino) {
    namespace u = rt::utf8;
    const std::u32string cs = u::decode(u::composed(word));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        // A mark with no composed form stays on its letter's tile rather than making a tile of its own.
        if (u::isMark(cs[i]) && !out.empty()) {
            // A mark at the very start of a word has no tile to join; it falls through and gets
            // its own.
            u::append(out.back(), cs[i]);
            continue;
        }
        std::string tile;
        u::append(tile, u::toUpper(cs[i]));
        // The N is compared after upper-casing, so "ng", "Ng" and "NG" all pair. Only the next
        // character is looked at: "nng" gives N, then NG. The extra ++i consumes the G, which
        // would otherwise become a second tile.
        if (filipino && tile == "N" && i + 1 < cs.size() && u::toUpper(cs[i + 1]) == U'G') {
            tile += "G";
            ++i;
        }
        out.push_back(std::move(tile));
    }
    return out;
}

// The order matters: the language must be known before SetupGame splits words, and the list must
// be chosen before it is shuffled. The shuffle happens once here, so currentSelectedPoolIndex then
// walks a fixed order and meets each entry once.
void ScrabbleGameManager::start() {
    end_.hideNext(*this);
    if (!end_.next()) rt::log::error("Missing Next GameObject");
    filipino_ = ActivityContext::current().language == Language::Filipino;
    AssetSetup();
    Shuffler::Shuffle(selectedPool());
    if (selectedPool().empty()) {
        const ActivityContext at = ActivityContext::current();
        end_.cannotPlay(selectedPoolName(), "content slot " + selectedPoolName() + " is empty for lesson " + std::to_string(at.lesson));
    } else {
        SetupGame();
    }
    // SetupGame resets the strip itself when it lays out a record; this also covers the paths on
    // which nothing was laid out.
    if (rt::RectTransform* strip = choicesContainerRect.get()) strip->anchoredPosition = {0, 0};
}

// Keeps the scroll limit in step with the strip's width between layouts. fitStrip sets the same
// field itself because it needs the new value at once.
void ScrabbleGameManager::fixedUpdate() {
    if (rt::RectTransform* strip = choicesContainerRect.get()) containerRectPos = strip->sizeDelta.x;
}

void ScrabbleGameManager::AssetSetup() { selectedPool_ = slots().choose(*this, ActivityContext::current()); }

// Moves the index forward to the first entry with a letter to place, then builds its slots and
// tiles. It does not clear currentCorrectLetters; _GameEndCheck does that before calling it for a
// later record.
void ScrabbleGameManager::SetupGame() {
    std::vector<std::string> allLetters;
    firstRowAnswer.clear();
    secondRowAnswer.clear();
    // Old slots are hidden, not destroyed, so they remain children of their rows and
    // cheerFinishedRows has to skip them. The tiles need no such step: each hid itself when it was
    // placed.
    for (ScrabbleAnswerData* old : engine().findAllOfType<ScrabbleAnswerData>()) old->gameObject().setActive(false);

    const Slot& pool = selectedPool();
    const ScriptableScrabbleAssets* r = nullptr;
    for (; static_cast<std::size_t>(currentSelectedPoolIndex) < pool.size(); ++currentSelectedPoolIndex) {
        const std::string where =
            "content slot " + selectedPoolName() + "[" + std::to_string(currentSelectedPoolIndex) + "]";
        r = pool[static_cast<std::size_t>(currentSelectedPoolIndex)];
        if (!r) {
            rt::log::error("ScrabbleGameManager: " + where + " names no record; it is passed over");
            continue;
        }
        if (r->answers.size() < 2)
            rt::log::error("ScrabbleGameManager: " + where + ": record " + quotedRecordId(r) + " has " +
                           std::to_string(r->answers.size()) + " of its two words" +
                           (r->answers.empty() ? "" : "; only the first row is laid out"));
        // Letters of both words are summed, so a record whose first word is empty and whose second
        // is "ASO" counts 3 and is still played, with the second row alone.
        std::size_t letters = 0;
        for (std::size_t w = 0; w < wordsOf(*r); ++w) letters += LettersOf(r->answers[w], filipino_).size();
        if (letters > 0) break;
        rt::log::error("ScrabbleGameManager: " + where + ": record " + quotedRecordId(r) +
                       " has no letter to place; it is passed over");
        // After the loop a non-null r means a playable record was found; without this reset, an
        // unplayable last entry would pass for one.
        r = nullptr;
    }
    if (!r) {
        // Nothing (more) to lay out: a visit that played a record still ends; one that played none
        // is skipped.
        if (played_ > 0) finish();
        else end_.cannotPlay(selectedPoolName(), "content slot " + selectedPoolName() + " holds no record to play");
        return;
    }
    currentScrabbleAsset = r;
    // Tells the two ways of running out of entries apart: above zero the visit finishes, at zero
    // it is reported as not playable.
    ++played_;
    // Without this, a row cheered for the last record would get no cheer for this one.
    cheered_[0] = cheered_[1] = false;
    // showRowPicture reads currentScrabbleAsset, so it must follow the assignment above.
    showRowPicture(firstRowPicture.get(), 0);
    showRowPicture(secondRowPicture.get(), 1);
    if (wordsOf(*r) > 0) firstRowAnswer = LettersOf(r->answers[0], filipino_);
    if (wordsOf(*r) > 1) secondRowAnswer = LettersOf(r->answers[1], filipino_);

    if (!cardTemplate) {
        rt::log::error("ScrabbleGameManager: cardTemplate names no object; no slot or tile can be made");
        return;
    }
    // A row held is heard as its whole word, whatever letters it shows yet.
    if (firstRowParent && wordsOf(*r) > 0) SpokenWord::Set(firstRowParent->gameObject(), r->answers[0]);
    if (secondRowParent && wordsOf(*r) > 1) SpokenWord::Set(secondRowParent->gameObject(), r->answers[1]);
    if (!firstRowAnswer.empty()) {
        allLetters.insert(allLetters.end(), firstRowAnswer.begin(), firstRowAnswer.end());
        layRow(firstRowAnswer, "first", firstRowParent.get());
    }
    if (!secondRowAnswer.empty()) {
        allLetters.insert(allLetters.end(), secondRowAnswer.begin(), secondRowAnswer.end());
        layRow(secondRowAnswer, "second", secondRowParent.get());
    }
    // One per slot over both rows, blanks included: "NGIPIN" and "ASO" in Filipino make 5 + 3 = 8.
    // _GameEndCheck waits for exactly this count.
    maxCorrectAnswers = static_cast<int>(allLetters.size());
    // Both words' letters are mixed and a tile does not remember its row. With "ASO" and "PUSA"
    // either S tile fits either S slot; it still comes out even because each letter has as many
    // tiles as slots.
    Shuffler::Shuffle(allLetters);
    for (const std::string& letter : allLetters) layTile(letter);
    // fitStrip keeps a scroll position that is still within range, so the old record's offset is
    // cleared first. It also counts the tiles, so it runs after they are made.
    if (rt::RectTransform* strip = choicesContainerRect.get()) strip->anchoredPosition = {0, 0};
    fitStrip();
}

// Makes one slot per letter, in word order. rowLoc must be "first" or "second":
// ScrabbleGameHandler::judge rejects a drop on a slot with any other value.
void ScrabbleGameManager::layRow(const std::vector<std::string>& letters, const char* rowLoc, rt::Transform* parent) {
    for (const std::string& letter : letters) {
        rt::GameObject& slot = engine().instantiate(*cardTemplate, parent);
        slot.setActive(true);
        auto& data = slot.addComponent<ScrabbleAnswerData>();
        data.letter = letter;
        data.rowLoc = rowLoc;
        auto* image = slot.getComponent<rt::Image>();
        // The template's own picture is saved as the filled look before answerSprite replaces it;
        // ScrabbleGameHandler::fitted puts it back. Swapping these two steps would leave a filled
        // slot looking empty.
        data.spriteDone = image ? image->sprite : nullptr;
        if (image) image->sprite = answerSprite;
        // Both rows' slots carry this name: the row they sit in tells them apart.
        slot.setName("firstRow-" + letter);
        if (rt::Text* label = labelOn(slot, 0)) {
            // The letter is written now but kept hidden, since it would give the answer away;
            // fitted only has to enable the label.
            label->setText(letter);
            label->setEnabled(false);
        }
    }
}

// Makes a tile from the same template as the slots. What makes it draggable is the handler added
// here, and fitStrip recognises tiles by that component.
void ScrabbleGameManager::layTile(const std::string& letter) {
    rt::GameObject& tile = engine().instantiate(*cardTemplate, choicesRowParent.get());
    tile.setActive(true);
    // A tile is never a drop target, not even for another tile.
    for (auto* collider : tile.getComponents<rt::Collider2D>()) collider->setEnabled(false);
    auto& handler = tile.addComponent<ScrabbleGameHandler>();
    handler.scrabbleGameManager = this;
    // This is the string that judge compares with the slot's letter.
    handler.handlerName = letter;
    // May be empty; the tile's carrier() then falls back to DragItemHandler's.
    handler.activityFrame = activityFrame.get();
    handler.choicesRowParent = choicesRowParent.get();
    if (rt::Text* label = labelOn(tile, 0)) label->setText(letter);
    tile.setName("choicesRow-" + letter);
}

// Hides the picture object when there is no sprite, rather than showing a blank image. A record
// with one word hides the second row's picture even if it lists a second one.
void ScrabbleGameManager::showRowPicture(rt::Image* picture, std::size_t word) {
    if (!picture) return;
    const ScriptableScrabbleAssets* r = currentScrabbleAsset;
    const bool hasWord = r && word < wordsOf(*r);
    picture->sprite = hasWord && word < r->answersPicture.size() ? r->answersPicture[word] : nullptr;
    picture->gameObject().setActive(picture->sprite != nullptr);
    // The hop of a finished row scales this transform, so each record starts again from full size.
    picture->transform().setLocalScale({1, 1, 1});
    // Held, the picture says its word, as the row beside it does.
    if (hasWord) SpokenWord::Set(picture->gameObject(), r->answers[word]);
}

// Runs after every placed tile, and cheered_ limits the cheer to once per row and record. The last
// tile of a record can therefore set off the hop while _GameEndCheck is waiting to move on.
void ScrabbleGameManager::cheerFinishedRows() {
    rt::Transform* rows[2] = {firstRowParent.get(), secondRowParent.get()};
    rt::Image* pictures[2] = {firstRowPicture.get(), secondRowPicture.get()};
    for (std::size_t i = 0; i < 2; ++i) {
        if (cheered_[i] || !rows[i]) continue;
        int slots = 0;
        bool full = true;
        for (rt::Transform* c : rows[i]->children()) {
            const auto* slot = c->gameObject().getComponent<ScrabbleAnswerData>();
            // Slots of earlier records are still children here, hidden and filled. Counted, they
            // would make a row that has no word this time look complete.
            if (!slot || !c->gameObject().activeSelf()) continue;
            ++slots;
            full = full && slot->filled;
        }
        // A row without slots leaves full at true, so the count is what keeps it from being
        // cheered.
        if (slots == 0 || !full) continue;
        cheered_[i] = true;
        if (AudioManager::instance) AudioManager::instance->PlayCongratulatoryClip(wordDoneSFX, true);
        // A hop: up in size and back, the row and its picture together.
        for (rt::Transform* t : {rows[i], pictures[i] ? &pictures[i]->transform() : nullptr}) {
            if (!t) continue;
            rt::TweenManager& tweens = engine().tweens();
            // Takes 0.18 + 0.22 = 0.4 seconds, less than the shortest wait in _GameEndCheck. The
            // callback runs after this loop has ended, so it holds its own copy of t.
            tweens.scaleTo(*t, {1.15f, 1.15f, 1}, 0.18f).setEase(rt::Ease::OutQuad).onComplete([&tweens, t] {
                tweens.scaleTo(*t, {1, 1, 1}, 0.22f).setEase(rt::Ease::OutBack);
            });
        }
    }
}

void ScrabbleGameManager::fitStrip() {
    // The strip is as wide as the tiles still in it (at least as wide as its viewport), so its width
    // beyond the viewport is how far it scrolls; a strip scrolled further than that comes back.
    rt::RectTransform* strip = choicesContainerRect.get();
    rt::RectTransform* card = cardTemplate ? cardTemplate->rectTransform() : nullptr;
    rt::Transform* row = choicesRowParent.get();
    if (!strip || !card || !row) return;
    // Counts active tiles only. A placed tile deactivates itself before it calls GameEndChecker,
    // so it is already left out here.
    int tiles = 0;
    for (rt::Transform* c : row->children())
        if (c->gameObject().activeSelf() && c->gameObject().getComponent<ScrabbleGameHandler>()) ++tiles;
    // Ten tiles 100 wide with spacing 10 and no padding need 1000 + 90 = 1090. In a viewport of
    // 800, with the strip's anchors stretched across it, sizeDelta.x becomes 290 and the strip may
    // sit anywhere from -290 to 0.
    float content = card->size().x * static_cast<float>(tiles);
    if (auto* layout = row->gameObject().getComponent<rt::HorizontalLayoutGroup>())
        content += layout->spacing * static_cast<float>(std::max(tiles - 1, 0)) + layout->paddingLeft +
                   layout->paddingRight;
    const auto* viewport = strip->parent() ? strip->parent()->gameObject().rectTransform() : nullptr;
    // Without a viewport to measure, the strip is simply as wide as its content.
    const float shown = viewport ? viewport->size().x : content;
    strip->setSize({std::max(content, shown), strip->size().y});
    containerRectPos = strip->sizeDelta.x;
    const float x = strip->anchoredPosition.x;
    // The inner max keeps the lower bound at or below zero; std::clamp is undefined when its lower
    // bound exceeds its upper one.
    strip->anchoredPosition = {std::clamp(x, -std::max(containerRectPos, 0.0f), 0.0f), 0};
}

// Must be called once per placed tile, after the tile has been deactivated: each call adds one to
// the count.
void ScrabbleGameManager::GameEndChecker() {
    fitStrip();  // the placed tile has left the row
    cheerFinishedRows();
    startRoutine(_GameEndCheck());
}

// One run per placed tile. All but the run that completes the record stop after the count and the
// sound.
rt::Routine ScrabbleGameManager::_GameEndCheck() {
    ++currentCorrectLetters;
    AnswerFeedback::playRightSound();
    if (currentCorrectLetters != maxCorrectAnswers) co_return;
    ++currentSelectedPoolIndex;
    // Only the very end of the list is caught here. If entries remain but none is playable,
    // SetupGame runs off the end after the longer wait and calls finish() itself.
    if (static_cast<std::size_t>(currentSelectedPoolIndex) == selectedPool().size()) {
        co_await rt::wait(1);
        finish();
        co_return;
    }
    co_await rt::wait(2);
    // Cleared before the new layout because the count is compared with the new record's maximum
    // from its first tile on.
    currentCorrectLetters = 0;
    SetupGame();
}

// Reached from _GameEndCheck and from SetupGame; the flag lets only the first call report the end
// of the visit.
void ScrabbleGameManager::finish() {
    if (finished_) return;
    finished_ = true;
    end_.complete(selectedPoolName(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

void ScrabbleGameManager::ShowClueInfo() {
    // One clue at a time: a second press while the words are shown changes nothing.
    startSingleRoutine(clue_, _ShowClueInfo());
}

// Fills the clue card for word i, blanking whatever the record lacks so that nothing of the
// previous word stays on show. Without a card it does nothing, and the clue is only spoken.
void ScrabbleGameManager::showClueWord(std::size_t i) {
    const ScriptableScrabbleAssets* r = currentScrabbleAsset;
    rt::GameObject* card = clueCard.get();
    if (!r || !card) return;
    if (rt::Text* label = labelOn(*card, 1)) label->setText(i < r->answers.size() ? r->answers[i] : "");
    if (rt::Transform* picture = card->transform().child(0))
        if (auto* image = picture->gameObject().getComponent<rt::Image>()) {
            image->sprite = i < r->answersPicture.size() ? r->answersPicture[i] : nullptr;
            // An Image with no sprite would still draw a plain rectangle, so it is switched off.
            image->setEnabled(image->sprite != nullptr);
        }
}

// Shows each word for as long as its clip lasts plus a quarter second, and keeps the panel open
// across both. The record is checked before the panel opens, so the early return leaves no panel
// standing.
rt::Routine ScrabbleGameManager::_ShowClueInfo() {
    const ScriptableScrabbleAssets* r = currentScrabbleAsset;
    if (!r || r->answers.empty()) {
        rt::log::error("ScrabbleGameManager: no record is laid out; the clue has no word to show");
        co_return;
    }
    // Seconds to show the first word when it has no clip: 2 + 0.25 = 2.25 in all. A clip of 1.5
    // seconds makes it 1.75.
    double waitingTime = 2;
    if (rt::GameObject* panel = cluePanel.get()) panel->setActive(true);
    showClueWord(0);
    if (!r->answersClip.empty() && r->answersClip[0]) {
        rt::log::info("USINTE 1");
        waitingTime = r->answersClip[0]->length;
        if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(r->answersClip[0], true);
    }
    co_await rt::wait(waitingTime + 0.25);
    if (r->answers.size() > 1) {
        showClueWord(1);
        if (r->answersClip.size() > 1 && r->answersClip[1]) {
            rt::log::info("USINTE 2");
            waitingTime = r->answersClip[1]->length;
            if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(r->answersClip[1], true);
        }
        co_await rt::wait(waitingTime + 0.25);
    }
    // The reference is resolved again, not kept from before the waits, as the panel may have gone
    // in the meantime.
    if (rt::GameObject* panel = cluePanel.get()) panel->setActive(false);
}

// Tests where the strip is now, not where the step will take it, so a press at the very end can
// carry it past. scrollBy tolerates such a position, and fitStrip brings it back at the next
// placed tile.
void ScrabbleGameManager::MoveContainerRight() {
    rt::RectTransform* strip = choicesContainerRect.get();
    if (!strip) return;
    const float x = strip->anchoredPosition.x;
    if (x >= -containerRectPos) strip->anchoredPosition = {ExtendedLerp::Smootherstep(x, x - kScrollStep, 2.0f), 0};
}

// The mirror of MoveContainerRight: positions run from negative up to 0, and 0 is the start of the
// row.
void ScrabbleGameManager::MoveContainerLeft() {
    rt::RectTransform* strip = choicesContainerRect.get();
    if (!strip) return;
    const float x = strip->anchoredPosition.x;
    if (x <= 0) strip->anchoredPosition = {ExtendedLerp::Smootherstep(x, x + kScrollStep, 2.0f), 0};
}

// The limits are widened to include the present position, so a strip already past an end does not
// jump. With a limit of 290 and the strip at -350, a drag of -20 leaves it at -350, while +30
// moves it to -320.
void ScrabbleGameManager::scrollBy(float dx) {
    rt::RectTransform* strip = choicesContainerRect.get();
    if (!strip) return;
    const float x = strip->anchoredPosition.x;
    const float lo = std::min(-std::max(containerRectPos, 0.0f), x);
    const float hi = std::max(0.0f, x);
    strip->anchoredPosition = {std::clamp(x + dx, lo, hi), 0};
}

// Only gathers messages and changes nothing. It covers the template and rows that the layout
// depends on, then each record through slots().validate.
void ScrabbleGameManager::validateContent(std::vector<std::string>& problems) const {
    if (!cardTemplate) problems.push_back("cardTemplate names no object");
    else {
        // layRow takes the filled look of a slot from this Image and shows the empty look on it.
        if (!cardTemplate->getComponent<rt::Image>()) problems.push_back("cardTemplate has no picture (Image) on its root");
        if (!cardTemplate->transform().child(0) || !cardTemplate->transform().child(0)->gameObject().getComponent<rt::Text>())
            problems.push_back("cardTemplate has no text label on its first child");
        // Slots keep this collider, while layTile turns it off on tiles.
        if (!cardTemplate->getComponent<rt::BoxCollider2D>()) problems.push_back("cardTemplate has no BoxCollider2D");
    }
    for (auto [field, ref] : {std::pair{"firstRowParent", &firstRowParent}, std::pair{"secondRowParent", &secondRowParent},
                              std::pair{"choicesRowParent", &choicesRowParent}})
        if (!*ref) problems.push_back(std::string(field) + " names no object");
    // The clue card is optional, so it is checked only when one is named.
    if (clueCard && !labelOn(*clueCard, 1)) problems.push_back("clueCard has no text label on its second child");
    // Worked out once and copied into the callback; a scene with no row pictures is not asked for
    // a picture of each word.
    const bool rowPictures = firstRowPicture || secondRowPicture;
    slots().validate(*this, problems, [rowPictures](const ScriptableScrabbleAssets& r, const std::string& where,
                                                    std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (r.answers.size() < 2)
            out.push_back(record + " has " + std::to_string(r.answers.size()) + " of its two words");
        for (std::size_t w = 0; w < wordsOf(r); ++w)
            if (r.answers[w].empty()) out.push_back(record + ": word " + std::to_string(w + 1) + " is empty");
            else if (rt::utf8::trim(r.answers[w]) != r.answers[w])
                out.push_back(record + ": word " + std::to_string(w + 1) + " \"" + r.answers[w] +
                              "\" begins or ends with a blank, which becomes a tile");
        // Fewer clips than words is not reported, because the clue then shows the word for a timed
        // wait.
        if (r.answersClip.size() > r.answers.size())
            out.push_back(record + " has more spoken words than words");
        // A child who cannot read yet builds the word the picture beside its row shows.
        if (rowPictures)
            for (std::size_t w = 0; w < wordsOf(r); ++w)
                if (w >= r.answersPicture.size() || !r.answersPicture[w])
                    out.push_back(record + ": word " + std::to_string(w + 1) + " has no picture to stand beside its row");
    });
}

}  // namespace dalawa
