// The image-to-image line board shared by MatchingImageToImageGame and MatchingTypeIllustrationsScene:
// a column of pictures on the left and a shuffled column of partner pictures on the right. The child
// draws a line from each left picture to its partner (the shared line handler reports each right
// line); when every row is matched the end panel shows and all lines disappear.
//
// Each picture's parent is its row: the row's child 1 carries the line start (beside a left picture)
// or the line end (beside a right picture). Pair i of the shuffled pairs goes to left row i and to
// right row i of the shuffled right column, keyed by the pair's reference. A row without a pair that
// can be shown (too few pairs, a pair with fewer than two pictures, a right column shorter than the
// left) is hidden, logged, and not counted, so the board still ends.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/AnswerFeedback.h"
#include "shell/ContentRecords.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class ImageMatchingBoard : public rt::Component, public LineMatchController {
public:
    using Pairs = std::vector<const ScriptableMatchingPairItem*>;

    std::vector<rt::Ref<rt::Image>> choicesLeftPanel;
    std::vector<rt::Ref<rt::Image>> answersRightPanel;
    int currentCorrectAnswers = 0;
    int maxCorrectanswers = 0;

    rt::GameObject* nextButton() const { return end_.next(); }
    int wrongLines() const { return feedback_.wrongAnswers(); }

    // Counts a right line; the last one shows the end panel and hides every line.
    void CorrectMatch() override;
    void wrongLine() override { feedback_.wrong(AnswerFeedback::Sound::Silent); }

protected:
    // The pairs in play for this visit, chosen before the board is laid out.
    virtual Pairs& pairsInPlay() = 0;
    // Where the pairs come from, for messages and the journal ("CSP1_3", "scriptableMatchingPairItem").
    virtual std::string pairsName() const = 0;
    // Chooses the pairs for the lesson (before they are shuffled).
    virtual void choosePairs() {}

    void start() override;

    template <class C>
    static void reflectCommon(rt::TypeBuilder<C>& t) {
        t.field("choicesLeftPanel", &ImageMatchingBoard::choicesLeftPanel);
        t.field("answersRightPanel", &ImageMatchingBoard::answersRightPanel);
        t.op("CorrectMatch", static_cast<void (C::*)()>(&ImageMatchingBoard::CorrectMatch));
    }
    // Reports columns that do not fit each other or their rows.
    void validateBoard(std::vector<std::string>& problems) const;
    // Reports a list of pairs too short for the board, and pairs that cannot be shown.
    void validatePairs(const Pairs& pairs, const std::string& where, std::vector<std::string>& problems) const;
    // What is wrong with one pair ("" when nothing).
    static std::string pairProblem(const ScriptableMatchingPairItem& p);

private:
    ActivityEnd end_;
    AnswerFeedback feedback_;
};

}  // namespace dalawa
