// What the shared drag and line handlers tell the controller of their scene. The handlers live with
// the drag activities and the controllers in several families; a controller implements the report it
// receives, and a handler finds it by type name when the scene starts.
#pragma once

namespace dalawa {

// Told after each item dropped on its right place.
class DraggingController {
public:
    virtual ~DraggingController() = default;
    virtual void CorrectAnswers() = 0;
    // Told after each item sent back from a wrong place, for the journal's count of wrong answers.
    virtual void wrongDrop() {}
};

// Told after each line released on its right end.
class LineMatchController {
public:
    virtual ~LineMatchController() = default;
    virtual void CorrectMatch() = 0;
    // Told after each line released on a wrong end or on nothing, for the journal's count.
    virtual void wrongLine() {}
};

}  // namespace dalawa
