/*
 * Sets up a board of two picture columns whose rows are joined by lines, and ends the activity
 * when the last shown pair is matched. start() has choosePairs() select the pairs, shuffles them
 * and the right column, and gives both line ends of a pair the same reference as their answer. It
 * also counts the rows that can be played, and CorrectMatch() counts up to that number.
 * validateBoard() checks the scene's rows and validatePairs() a list of pairs, the latter sharing
 * pairProblem() with start() so both judge a pair alike.
 */
#include "activities/cards/ImageMatchingBoard.h"

#include "platform/Log.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

// The picture's row: its parent (the picture itself when it has none).
rt::GameObject* rowOf(rt::Image* picture) {
    // Falling back to the picture itself lets hideRow() work on a picture without a parent.
    // handleOf() has no such fallback: without a parent there is no child 1 to find, and it gives
    // null.
    if (!picture) return nullptr;
    rt::Transform* parent = picture->transform().parent();
    return parent ? &parent->gameObject() : &picture->gameObject();
}

// The row's child 1: the line start beside a left picture, the line end beside a right one.
rt::GameObject* handleOf(rt::Image* picture) {
    rt::Transform* parent = picture ? picture->transform().parent() : nullptr;
    rt::Transform* handle = parent ? parent->child(1) : nullptr;
    return handle ? &handle->gameObject() : nullptr;
}

void hideRow(rt::Image* picture) {
    if (rt::GameObject* row = rowOf(picture)) row->setActive(false);
}

}  // namespace

// Returns the first problem as the end of a sentence, or an empty string for a usable pair;
// callers put the record's id in front. The size is tested first because the loop indexes entries
// 0 and 1. Pictures past the second are ignored.
std::string ImageMatchingBoard::pairProblem(const ScriptableMatchingPairItem& p) {
    if (p.scriptableImageAssets.size() < 2)
        return "has " + std::to_string(p.scriptableImageAssets.size()) + " pictures; a pair needs two";
    for (std::size_t k = 0; k < 2; ++k)
        if (!p.scriptableImageAssets[k] || !p.scriptableImageAssets[k]->imageAsset)
            return "has no picture at scriptableImageAssets[" + std::to_string(k) + "]";
    if (p.reference.empty()) return "has no reference";
    return {};
}

// choosePairs() must run before pairsInPlay() and pairsName() are read. Shuffling the pairs
// decides which are shown and in which left row; shuffling the right column separates partners. If
// answersRightPanel[0] becomes the third picture down, the pair of the first left row has its
// partner there. Only the order of the references changes, so no object moves on screen.
void ImageMatchingBoard::start() {
    end_.hideNext(*this);
    choosePairs();
    Pairs& pairs = pairsInPlay();
    Shuffler::Shuffle(pairs);
    Shuffler::Shuffle(answersRightPanel);
    const std::string from = typeName() + ": " + pairsName();
    if (pairs.size() < choicesLeftPanel.size())
        rt::log::error(from + " has " + std::to_string(pairs.size()) + " pairs for " +
                       std::to_string(choicesLeftPanel.size()) + " rows; the rows without a pair are hidden");
    if (answersRightPanel.size() < choicesLeftPanel.size())
        rt::log::error(typeName() + ": " + std::to_string(answersRightPanel.size()) + " right pictures for " +
                       std::to_string(choicesLeftPanel.size()) + " left ones; the left rows without a partner are hidden");

    maxCorrectanswers = 0;
    for (std::size_t i = 0; i < choicesLeftPanel.size(); ++i) {
        rt::Image* left = choicesLeftPanel[i].get();
        rt::Image* right = i < answersRightPanel.size() ? answersRightPanel[i].get() : nullptr;
        const ScriptableMatchingPairItem* pair = i < pairs.size() ? pairs[i] : nullptr;
        LineKey* start = keyOn<LineKey>(handleOf(left));
        LineKey* end = keyOn<LineKey>(handleOf(right));
        // Rows past the end of the pairs or of the right column were reported above as a whole.
        const bool counted = i < pairs.size() && right;
        // The tests run from the scene's objects to the record, and the first that fails gives the
        // message. The order also guards the later ones: left is known before its path is read,
        // and pair before pairProblem() dereferences it.
        std::string problem;
        if (!left) problem = "names no left picture";
        else if (counted && !start) problem = "has no line start beside " + left->gameObject().path();
        else if (counted && !end) problem = "has no line end beside " + right->gameObject().path();
        else if (counted && !pair) problem = "names no record";
        else if (counted) problem = pairProblem(*pair);
        if (!counted || !problem.empty()) {
            if (!problem.empty())
                rt::log::error(from + "[" + std::to_string(i) + "] " + (pair ? quotedRecordId(pair) + " " : "") + problem +
                               "; its row is hidden");
            // Both sides go together, so neither picture is left without a partner. Either may be
            // null here, which hideRow() accepts.
            hideRow(left);
            hideRow(right);
            continue;
        }
        left->sprite = pair->scriptableImageAssets[0]->imageAsset;
        right->sprite = pair->scriptableImageAssets[1]->imageAsset;
        start->SetCorrectAnswer(pair->reference);
        end->SetCorrectAnswer(pair->reference);
        // Only rows that got this far count towards the end. With 5 rows and one hidden for a bad
        // record, the fourth correct match completes the board.
        ++maxCorrectanswers;
    }
    // Right pictures beyond the left column have no partner to show.
    for (std::size_t i = choicesLeftPanel.size(); i < answersRightPanel.size(); ++i) hideRow(answersRightPanel[i].get());
    // CorrectMatch() raises its count before comparing, so it could never equal 0; the end panel
    // has to be shown from here.
    if (maxCorrectanswers == 0) {
        rt::log::error(from + " gives nothing to match; the end panel shows");
        end_.showEndPanel();
    }
}

// Equality makes the ending run once, at the match that fills the last shown row. The line
// renderers are looked up on the left handles, where the lines start, and switched off there; the
// rows themselves stay active.
void ImageMatchingBoard::CorrectMatch() {
    ++currentCorrectAnswers;
    if (currentCorrectAnswers != maxCorrectanswers) return;
    end_.complete(pairsName(), feedback_.wrongAnswers(), ActivityEnd::Visit::NotCounted);
    for (const auto& left : choicesLeftPanel)
        if (rt::GameObject* handle = handleOf(left.get()))
            if (auto* line = handle->getComponent<rt::LineRenderer>()) line->setEnabled(false);
}

// Stricter than start(), which copes with columns of different length by hiding rows. With 5 left
// and 6 right pictures, the one hidden would be whichever the shuffle put last.
void ImageMatchingBoard::validateBoard(std::vector<std::string>& problems) const {
    if (choicesLeftPanel.empty()) problems.push_back("choicesLeftPanel names no picture");
    if (answersRightPanel.size() != choicesLeftPanel.size())
        problems.push_back(std::to_string(answersRightPanel.size()) + " right pictures for " +
                           std::to_string(choicesLeftPanel.size()) + " left ones; they must be as many");
    auto check = [&](const std::vector<rt::Ref<rt::Image>>& column, const char* name, const char* what) {
        for (std::size_t i = 0; i < column.size(); ++i) {
            const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
            rt::Image* picture = column[i].get();
            if (!picture) problems.push_back(where + " names no picture");
            else if (!keyOn<LineKey>(handleOf(picture)))
                problems.push_back(where + ": the row's child 1 carries no " + what);
        }
    };
    check(choicesLeftPanel, "choicesLeftPanel", "line start");
    check(answersRightPanel, "answersRightPanel", "line end");
}

// Too few pairs is a problem, but more pairs than rows is accepted, since start() shuffles before
// taking the first ones. Every pair is therefore checked, including those beyond the row count, as
// any of them may come up.
void ImageMatchingBoard::validatePairs(const Pairs& pairs, const std::string& where,
                                       std::vector<std::string>& problems) const {
    if (pairs.size() < choicesLeftPanel.size())
        problems.push_back(where + " has " + std::to_string(pairs.size()) + " pairs for " +
                           std::to_string(choicesLeftPanel.size()) + " rows");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!pairs[i]) problems.push_back(at + " names no record");
        else if (const std::string p = pairProblem(*pairs[i]); !p.empty())
            problems.push_back(at + ": record " + quotedRecordId(pairs[i]) + " " + p);
    }
}

}  // namespace dalawa
