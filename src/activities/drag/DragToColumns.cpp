/*
 * Plays one round of sorting picture cards into two columns. start() chooses the lesson's content
 * slot and calls SetupGame, which picks a record, sets the headings and their clips, and deals
 * pictures to the shuffled cards. A card's place in that shuffled list decides its column, and the
 * index it receives is what a column's drop target is matched against. goal_ counts the cards
 * dealt, and GameEndChecker ends the activity when score reaches it. validateContent checks
 * beforehand that records hold enough pictures for that split.
 */
#include "activities/drag/DragToColumns.h"

#include "core/AudioManager.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/AnswerFeedback.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {
// The split point in choicesHandlers, shared by SetupGame and validateContent so that both agree
// on how many pictures each column needs.
constexpr std::size_t kColumnACards = 3;
}

DALAWA_REGISTER(ScriptableDragToColumnsChoices)
void ScriptableDragToColumnsChoices::reflect(rt::TypeBuilder<ScriptableDragToColumnsChoices>& t) {
    using R = ScriptableDragToColumnsChoices;
    t.field("questions", &R::questions);
    t.field("questionsAudioClip", &R::questionsAudioClip);
    t.field("scriptableImageAssets", &R::scriptableImageAssets);
    t.field("columnOneAnswers", &R::columnOneAnswers);
    t.field("columnTwoAnswers", &R::columnTwoAnswers);
    t.field("assetsColumnA", &R::assetsColumnA);
    t.field("assetsColumnB", &R::assetsColumnB);
}

// Built once, on the first call. Lesson 10 and the CSP row for other lessons name the same slot,
// so a change to its records shows in both.
const DragToColumns::Slots& DragToColumns::slots() {
    static const Slots table{
        {Track::FAP, 603, kAnyVisit, "FAP603Pool"},
        {Track::FAP, 614, kAnyVisit, "FAP614Pool"},
        {Track::FAP, 619, kAnyVisit, "FAP619Pool"},
        {Track::FAP, 620, kAnyVisit, "FAP620Pool"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP7c_3Pool"},
        {Track::FAP, 24, kAnyVisit, "FAP24_3Pool"},
        {Track::FAP, 40, kAnyVisit, "FAP40_3Pool"},
        {Track::CSP, 10, kAnyVisit, "CSP10_2Pool"},
        {Track::CSP, 14, kAnyVisit, "CSP14_2Pool"},
        {Track::CSP, 16, kAnyVisit, "CSP16_2Pool"},
        {Track::CSP, 18, kAnyVisit, "CSP18_4Pool"},
        {Track::CSP, 19, kAnyVisit, "CSP19_1Pool"},
        {Track::CSP, 22, kAnyVisit, "CSP22_2Pool"},
        {Track::CSP, 24, kAnyVisit, "CSP24_5Pool"},
        {Track::CSP, 27, kAnyVisit, "CSP27_1Pool"},
        {Track::CSP, 33, kAnyVisit, "CSP33_3Pool"},
        {Track::CSP, 34, kAnyVisit, "CSP34_2Pool"},
        {Track::CSP, 40, kAnyVisit, "CSP40_4Pool"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP10_2Pool", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(DragToColumns)
void DragToColumns::reflect(rt::TypeBuilder<DragToColumns>& t) {
    slots().reflect(t);
    t.field("choicesHandlers", &DragToColumns::choicesHandlers);
    t.field("leftColumnText", &DragToColumns::leftColumnText);
    t.field("rightColumnText", &DragToColumns::rightColumnText);
    t.field("leftColumnLabelClip", &DragToColumns::leftColumnLabelClip);
    t.field("rightColumnLabelClip", &DragToColumns::rightColumnLabelClip);
    t.op("SetupGame", &DragToColumns::SetupGame);
    t.op("GameEndChecker", &DragToColumns::GameEndChecker);
    t.op("PlayLabelVO", &DragToColumns::PlayLabelVO);
}

// pool_ has to be chosen before SetupGame, which shuffles and reads it straight away.
void DragToColumns::start() {
    end_.hideNext(*this);
    if (!end_.next()) rt::log::error("Missing Next GameObject");
    pool_ = slots().choose(*this, ActivityContext::current());
    SetupGame();
}

void DragToColumns::SetupGame() {
    Slot& pool = selectionPoolScriptables();
    // The shuffle is part of the setup, so each call draws afresh: the same currentPoolIndex may
    // give another record next time.
    Shuffler::Shuffle(pool);
    const auto at = static_cast<std::size_t>(currentPoolIndex);
    const ScriptableDragToColumnsChoices* r = at < pool.size() ? pool[at] : nullptr;
    if (!r) {
        for (auto& card : choicesHandlers)
            if (card) card->gameObject().setActive(false);
        end_.cannotPlay(pool_.name(),
                        "content slot " + pool_.name() + " has no record at position " + std::to_string(currentPoolIndex));
        return;
    }
    currentSelected = r;
    // When a column has more pictures than cards, shuffling the copies also varies which are seen:
    // of 5 pictures for column A, the first 3 after the shuffle are dealt.
    assetsColumnA = r->assetsColumnA;
    assetsColumnB = r->assetsColumnB;
    Shuffler::Shuffle(assetsColumnA);
    Shuffler::Shuffle(assetsColumnB);
    // Must come before the dealing loop, which gives the first three entries to column A.
    // Shuffling afterwards would break the link between a card's position and its column; without
    // it the same cards would belong to column A every time.
    Shuffler::Shuffle(choicesHandlers);
    if (r->questions.size() == 1)
        rt::log::error("DragToColumns: record " + quotedRecordId(r) + " has one heading; column B keeps the scene's");
    if (!r->questions.empty() && leftColumnText) leftColumnText->setText(r->questions[0]);
    if (r->questions.size() > 1 && rightColumnText) rightColumnText->setText(r->questions[1]);
    if (r->questionsAudioClip.size() == 1)
        rt::log::error("DragToColumns: record " + quotedRecordId(r) + " has one spoken heading; column B keeps the scene's");
    // The clips are only stored here; PlayLabelVO speaks them on request. A null entry in the
    // record replaces the scene's clip too, and that heading is then silent.
    if (!r->questionsAudioClip.empty()) leftColumnLabelClip = r->questionsAudioClip[0];
    if (r->questionsAudioClip.size() > 1) rightColumnLabelClip = r->questionsAudioClip[1];

    // Counted afresh from the cards that really get a picture. With 6 cards and one picture
    // missing, the goal is 5.
    goal_ = 0;
    for (std::size_t i = 0; i < choicesHandlers.size(); ++i) {
        DragToColumnHandler* card = choicesHandlers[i].get();
        if (!card) continue;
        const bool columnA = i < kColumnACards;
        const auto& list = columnA ? assetsColumnA : assetsColumnB;
        // Position within the column's own list: card 1 takes picture 1 of column A, while card 4
        // takes picture 4 - 3 = 1 of column B. The subtraction is reached only from card 3 on, so
        // it cannot wrap below zero.
        const std::size_t k = columnA ? i : i - kColumnACards;
        const ScriptableImageAssets* picture = k < list.size() ? list[k] : nullptr;
        if (!picture) {
            // A card with nothing to show is left out, so the rest can still be sorted to the end.
            rt::log::error("DragToColumns: record " + quotedRecordId(r) + " has no picture " + std::to_string(k + 1) +
                           " for column " + (columnA ? "A" : "B") + "; a card is hidden");
            card->gameObject().setActive(false);
            continue;
        }
        // The picture sits two levels down, on the first child of the card's first child. If
        // either level or its Image is absent, the sprite is not set, yet the card still gets its
        // column and counts towards the goal.
        rt::Transform* frame = card->transform().child(0);
        rt::Transform* pictureT = frame ? frame->child(0) : nullptr;
        if (auto* image = pictureT ? pictureT->gameObject().getComponent<rt::Image>() : nullptr)
            image->sprite = picture->imageAsset;
        // The index is the sorting rule: column A's DragToColumnPair must carry 0 and column B's
        // 1, or correct drops would be refused.
        card->SetHandlerIndex(columnA ? 0 : 1);
        card->SetHandlerName(columnA ? "ColumnA" : "ColumnB");
        ++goal_;
    }
    if (goal_ == 0) end_.cannotPlay(pool_.name(), "record " + quotedRecordId(r) + " gives no card to sort");
}

// One call per sorted card. Wrong drops are kept apart in feedback_ and reach the journal through
// complete(), so they neither delay nor hasten the end.
void DragToColumns::GameEndChecker() {
    ++score;
    AnswerFeedback::playRightSound();
    if (goal_ > 0 && score == goal_) end_.complete(pool_.name(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
}

// Any value other than 0 means the right column. With no clip or no AudioManager the call does
// nothing.
void DragToColumns::PlayLabelVO(int column) {
    const rt::AudioClip* clip = column != 0 ? rightColumnLabelClip : leftColumnLabelClip;
    if (clip && AudioManager::instance) AudioManager::instance->PlayInstructionsClip(clip, true);
}

void DragToColumns::validateContent(std::vector<std::string>& problems) const {
    if (choicesHandlers.empty()) problems.push_back("choicesHandlers names no card");
    const std::size_t cards = choicesHandlers.size();
    const std::size_t wantA = std::min(cards, kColumnACards);
    // Tested before subtracting because the sizes are unsigned: 2 cards minus 3 would wrap to a
    // huge need. So 5 cards want 3 and 2 pictures, while 2 cards want 2 and 0.
    const std::size_t wantB = cards > kColumnACards ? cards - kColumnACards : 0;
    slots().validate(*this, problems, [&](const ScriptableDragToColumnsChoices& r, const std::string& where,
                                          std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (r.assetsColumnA.size() < wantA)
            out.push_back(record + " has " + std::to_string(r.assetsColumnA.size()) + " pictures for column A, which needs " +
                          std::to_string(wantA));
        if (r.assetsColumnB.size() < wantB)
            out.push_back(record + " has " + std::to_string(r.assetsColumnB.size()) + " pictures for column B, which needs " +
                          std::to_string(wantB));
        // More than two headings pass, as SetupGame reads only the first two; a single one would
        // leave column B with a heading from the scene that may not suit the record.
        if (r.questions.size() == 1) out.push_back(record + " has one heading; it needs none or two");
        if (r.questionsAudioClip.size() == 1) out.push_back(record + " has one spoken heading; it needs none or two");
    });
}

}  // namespace dalawa
