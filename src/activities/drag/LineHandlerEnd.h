// The end of a match line: a collider that accepts the line of the start with the same name.
// An end holds one line: once a line was joined to it, it accepts no other.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class LineHandlerEnd : public rt::Component, public LineKey {
    DALAWA_TYPE(LineHandlerEnd, rt::Component)
public:
    std::string answer;  // the name this end accepts

    const std::string& CorrectAnswer() const override { return answer; }
    void SetCorrectAnswer(const std::string& _answer) override { answer = _answer; }

    // True once a line was joined to this end.
    bool matched() const { return matched_; }
    void setMatched() { matched_ = true; }

private:
    bool matched_ = false;
};

}  // namespace dalawa
