/*
 * Runs a game of joining words to pictures. start() chooses a content slot, shuffles it, and
 * writes each entry's word into one start and one end, so that LineHandler can compare the two
 * strings. Starts and ends that cannot form a pair are hidden, and goal_ becomes the number of
 * lines needed. Each joined line arrives through Correct(), and on reaching the goal
 * _GameComplete() waits, clears the lines and completes the activity. validateContent() checks the
 * object layout and the slots against the same needs.
 */
#include "activities/drag/MatchLinesManager.h"

#include <algorithm>

#include "activities/drag/LineHandler.h"
#include "activities/drag/LineHandlerEnd.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

// Passes null through, so calls can be nested to walk down several levels without a check at each
// one.
rt::GameObject* childOf(rt::GameObject* o, int index) {
    rt::Transform* c = o ? o->transform().child(index) : nullptr;
    return c ? &c->gameObject() : nullptr;
}

template <class T>
T* inChildrenOf(rt::GameObject* o) {
    return o ? o->getComponentInChildren<T>(true) : nullptr;
}

// The layout the scene objects must keep: a start has its LineHandler under child 0 and its Text
// under child 1.
LineHandler* handlerOfStart(rt::GameObject* start) { return inChildrenOf<LineHandler>(childOf(start, 0)); }
rt::Text* wordOfStart(rt::GameObject* start) { return inChildrenOf<rt::Text>(childOf(start, 1)); }
LineHandlerEnd* handlerOfEnd(rt::GameObject* end) { return inChildrenOf<LineHandlerEnd>(childOf(end, 0)); }
rt::Image* pictureOfEnd(rt::GameObject* end) {
    // An end has its LineHandlerEnd under child 0; the picture is found by going to child 1, then
    // to the first child twice, and searching from there.
    return inChildrenOf<rt::Image>(childOf(childOf(childOf(end, 1), 0), 0));
}

}  // namespace

const MatchLinesManager::Slots& MatchLinesManager::slots() {
    // Each row ties a track, lesson and visit to a slot name. The table is built on the first call
    // and shared by all instances; reflection, the choice at start and validation use this same
    // one, so a slot changed here changes for the three together.
    static const Slots table({
        {Track::FAP, 8, kAnyVisit, "Fap8_3"},
        {Track::FAP, 12, kAnyVisit, "Fap12_3"},
        {Track::FAP, 13, kAnyVisit, "Fap13_1"},
        {Track::FAP, 16, kAnyVisit, "Fap16_2"},
        {Track::FAP, 17, kAnyVisit, "Fap17_4"},
        {Track::FAP, 25, kAnyVisit, "Fap25_3"},
        {Track::FAP, 26, kAnyVisit, "Fap26_3"},
        {Track::FAP, 35, kAnyVisit, "Fap35_1"},
        {Track::FAP, 39, kAnyVisit, "Fap39_2"},
        {Track::FAP, 41, kAnyVisit, "Fap41_1"},
        {Track::FAP, 601, kAnyVisit, "Fap601"},
        {Track::FAP, 602, kAnyVisit, "Fap602"},
        {Track::FAP, 603, kAnyVisit, "Fap603"},
        {Track::FAP, 604, kAnyVisit, "Fap604"},
        {Track::FAP, 605, kAnyVisit, "Fap605"},
        {Track::FAP, 606, kAnyVisit, "Fap606"},
        {Track::FAP, 607, kAnyVisit, "Fap607"},
        {Track::FAP, 608, kAnyVisit, "Fap608"},
        {Track::FAP, 610, kAnyVisit, "Fap610"},
        {Track::FAP, 611, kAnyVisit, "Fap611"},
        {Track::FAP, 612, kAnyVisit, "Fap612"},
        {Track::FAP, 613, kAnyVisit, "Fap613"},
        {Track::FAP, 615, kAnyVisit, "Fap615"},
        {Track::FAP, 616, kAnyVisit, "Fap616"},
        {Track::FAP, 617, kAnyVisit, "Fap617"},
        {Track::FAP, 618, kAnyVisit, "Fap618"},
        {Track::FAP, 619, kAnyVisit, "Fap619"},
        {Track::FAP, 620, kAnyVisit, "Fap620"},
        {Track::FAP, 621, kAnyVisit, "Fap621"},
        {Track::FAP, 622, kAnyVisit, "Fap622"},
        {Track::FAP, 623, kAnyVisit, "Fap623"},
        {Track::FAP, 624, kAnyVisit, "Fap624"},
        {Track::FAP, 625, kAnyVisit, "Fap625"},
        {Track::FAP, 626, kAnyVisit, "Fap626"},
        {Track::FAP, 701, kAnyVisit, "FAP7a_3"},
        {Track::FAP, 704, kAnyVisit, "FAP7d_3"},
        {Track::FAP, 3004, kAnyVisit, "Fap30d_3"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP4_3"},
        {Track::CSP, 20, kAnyVisit, "Csp20_3"},
        // Lesson 35 plays two visits; a third chooses nothing.
        {Track::CSP, 35, 0, "Csp35_3"},
        {Track::CSP, 35, 1, "Csp35_4"},
        {Track::CSP, 37, kAnyVisit, "Csp37_2"},
        {Track::CSP, 41, kAnyVisit, "Csp41_1"},
        {Track::CSP, 42, kAnyVisit, "Csp41_1"},
        {Track::CSP, kOtherLesson, kAnyVisit, "FAP4_3", "CESP"},
    }, {"Csp42_1"});
    return table;
}

DALAWA_REGISTER(MatchLinesManager)
void MatchLinesManager::reflect(rt::TypeBuilder<MatchLinesManager>& t) {
    slots().reflect(t);
    t.field("lineHandlers", &MatchLinesManager::lineHandlers);
    t.field("lineHandlerEndPoints", &MatchLinesManager::lineHandlerEndPoints);
    t.field("currentLanguage", &MatchLinesManager::currentLanguage);
    t.op("Correct", &MatchLinesManager::Correct);
}

int MatchLinesManager::language() const {
    // kLessonLanguage takes the language of the running activity; other values are used directly
    // as an index into the names.
    return currentLanguage == kLessonLanguage ? ActivityContext::current().languageIndex() : currentLanguage;
}

void MatchLinesManager::AssetSetup() { selected_ = slots().choose(*this, ActivityContext::current()); }

void MatchLinesManager::start() {
    end_.hideNext(*this);
    // Comes before phrasesChoices(), so that the entries are taken after the choice for this
    // lesson and visit is made.
    AssetSetup();
    Slot& phrases = phrasesChoices();
    Shuffler::Shuffle(phrases);
    // The index is what ties a pair together: entry i goes to lineHandlers[i] and to
    // lineHandlerEndPoints[i]. Shuffling the starts but not the ends breaks up the layout, so the
    // entry of picture 0 may have its word in any row.
    Shuffler::Shuffle(lineHandlers);

    // The word of each entry; empty where the entry cannot be played (no record, no word).
    const int lang = language();
    // The larger count sizes words and wordShown, so both loops below can index them without a
    // check. Five starts and four ends give 5.
    const std::size_t pairs = std::max(lineHandlers.size(), lineHandlerEndPoints.size());
    std::vector<std::string> words(pairs);
    // Also bounded by the content: indexes beyond the last phrase keep an empty word, which hides
    // their objects below.
    for (std::size_t i = 0; i < pairs && i < phrases.size(); ++i) {
        const ScriptableImageAssets* r = phrases[i];
        if (!r) {
            rt::log::error("MatchLinesManager: content slot " + chosenSlotName() + "[" + std::to_string(i) +
                           "] names no record; its word and picture are hidden");
            continue;
        }
        // An empty name is treated like a missing one, and words[i] stays empty.
        if (const std::string* w = languageEntry(r->objectName, lang, r, "objectName"); w && !w->empty()) words[i] = *w;
    }
    if (phrases.size() < pairs)
        rt::log::error("MatchLinesManager: content slot " + chosenSlotName() + " has " + std::to_string(phrases.size()) +
                       " entries for " + std::to_string(lineHandlers.size()) + " words and " +
                       std::to_string(lineHandlerEndPoints.size()) + " pictures; the rest are hidden");

    // A picture is shown only beside a word of its entry: without one it could never be matched.
    std::vector<bool> wordShown(pairs, false);
    int starts = 0;
    for (std::size_t i = 0; i < lineHandlers.size(); ++i) {
        rt::GameObject* start = lineHandlers[i].get();
        if (!start) continue;
        LineHandler* handler = handlerOfStart(start);
        // A start with an empty word could not be joined, since LineHandler::CheckObject() refuses
        // an empty name, so it is hidden and not counted.
        if (!handler || words[i].empty()) {
            if (!handler) rt::log::error("MatchLinesManager: the word " + start->path() + " has no LineHandler under its first child");
            start->setActive(false);
            continue;
        }
        // The start gets exactly the string its end gets below, because the check compares case
        // and blanks too. If two entries have the same word, either picture accepts either start.
        handler->SetCorrectAnswer(words[i]);
        if (rt::Text* label = wordOfStart(start)) label->setText(words[i]);
        wordShown[i] = true;
        ++starts;
    }
    int ends = 0;
    for (std::size_t i = 0; i < lineHandlerEndPoints.size(); ++i) {
        rt::GameObject* end = lineHandlerEndPoints[i].get();
        if (!end) continue;
        LineHandlerEnd* handler = handlerOfEnd(end);
        // Also true for a picture beyond the last start, because the first loop did not reach its
        // index.
        if (!handler || !wordShown[i]) {
            if (!handler) rt::log::error("MatchLinesManager: the picture " + end->path() + " has no LineHandlerEnd under its first child");
            end->setActive(false);
            continue;
        }
        handler->SetCorrectAnswer(words[i]);
        // phrases[i] exists and is not null here: wordShown[i] needs a word, and a word is set
        // only from a record within the slot.
        if (rt::Image* picture = pictureOfEnd(end)) picture->sprite = phrases[i]->imageAsset;
        ++ends;
    }
    if (lineHandlerEndPoints.size() > lineHandlers.size())
        rt::log::error("MatchLinesManager: " + std::to_string(lineHandlers.size()) + " words for " +
                       std::to_string(lineHandlerEndPoints.size()) + " pictures; the pictures without a word are hidden");
    // More words than pictures: the activity ends when every picture holds a line.
    goal_ = std::min(starts, ends);
    // With five words and four pictures shown the goal is 4. A goal of 0 means there is no pair to
    // join, so the activity is reported as unplayable instead of waiting for a line.
    if (goal_ == 0) end_.cannotPlay(chosenSlotName(), "content slot " + chosenSlotName() + " gives nothing to match");
}

void MatchLinesManager::Correct() {
    ++correctAnswers;
    // The test for a goal above 0 matters because any count would reach a goal of 0.
    if (goal_ > 0 && correctAnswers >= goal_) startSingleRoutine(completing_, _GameComplete());
}

rt::Routine MatchLinesManager::_GameComplete() {
    // The last line stays in view for kEndDelay before it is cleared.
    co_await rt::wait(kEndDelay);
    // Searches the whole engine, so line renderers outside this game's own lists are turned off as
    // well.
    for (rt::LineRenderer* line : engine().findAllOfType<rt::LineRenderer>()) line->setEnabled(false);
    // Starts left over (more words than pictures) draw no line over the end panel.
    for (LineHandler* h : engine().findAllOfType<LineHandler>()) h->setEnabled(false);
    // Hands over the slot name and the number of wrong lines as the result of the activity.
    end_.complete(chosenSlotName(), feedback_.wrongAnswers());
}

void MatchLinesManager::validateContent(std::vector<std::string>& problems) const {
    if (lineHandlers.empty()) problems.push_back("lineHandlers names no word");
    if (lineHandlerEndPoints.empty()) problems.push_back("lineHandlerEndPoints names no picture");
    // For each start only the first problem is reported: a missing object, then a missing handler,
    // then a missing text.
    for (std::size_t i = 0; i < lineHandlers.size(); ++i) {
        rt::GameObject* start = lineHandlers[i].get();
        const std::string where = "lineHandlers[" + std::to_string(i) + "]";
        if (!start) problems.push_back(where + " names no object");
        else if (!handlerOfStart(start)) problems.push_back(where + ": no LineHandler under its first child");
        else if (!wordOfStart(start)) problems.push_back(where + ": no Text under its second child");
    }
    for (std::size_t i = 0; i < lineHandlerEndPoints.size(); ++i) {
        rt::GameObject* end = lineHandlerEndPoints[i].get();
        const std::string where = "lineHandlerEndPoints[" + std::to_string(i) + "]";
        if (!end) problems.push_back(where + " names no object");
        else if (!handlerOfEnd(end)) problems.push_back(where + ": no LineHandlerEnd under its first child");
        else if (!pictureOfEnd(end)) problems.push_back(where + ": no Image at its second child's first child's first child");
    }
    // Only this direction is a problem. Surplus words are allowed, as the goal is then the number
    // of pictures.
    if (lineHandlerEndPoints.size() > lineHandlers.size())
        problems.push_back(std::to_string(lineHandlerEndPoints.size()) + " pictures for " + std::to_string(lineHandlers.size()) +
                           " words; the pictures beyond the words can never be matched");
    // The same count that start() uses for its pairs, so a slot that passes has an entry for each
    // index.
    const std::size_t needed = std::max(lineHandlers.size(), lineHandlerEndPoints.size());
    // Takes the raw setting and not language(), which would look only at the language of the
    // activity running now.
    const int lang = currentLanguage;
    slots().forEachSlot(*this, [&](const std::string& name, const Slot& slot) {
        // An empty slot is not reported by this check; only one that is partly filled is too short
        // here.
        if (!slot.empty() && slot.size() < needed)
            problems.push_back("content slot " + name + " has " + std::to_string(slot.size()) + " entries for " +
                               std::to_string(needed) + " words and pictures");
    });
    slots().validate(*this, problems, [&](const ScriptableImageAssets& r, const std::string& where, std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (!r.imageAsset) out.push_back(record + " has no picture");
        // The number of names a record needs: a fixed language 0 needs 1 and language 1 needs 2,
        // since the index must exist. kLessonLanguage needs 2, because either language may be
        // asked for.
        const std::size_t languages = lang == kLessonLanguage ? 2 : static_cast<std::size_t>(lang) + 1;
        // A setting below kLessonLanguage is reported however many names the record has.
        if (lang < kLessonLanguage || r.objectName.size() < languages)
            out.push_back(record + " has " + std::to_string(r.objectName.size()) + " names; the words need " +
                          std::to_string(languages));
        // Looks at the names in each language, not just the one in use, because start() hides a
        // pair whose word is empty.
        for (const std::string& w : r.objectName)
            if (w.empty()) out.push_back(record + " has an empty name");
    });
}

}  // namespace dalawa
