// The start of a match line. While the pointer is pressed on the start and moves, a line is drawn
// from the start to the pointer; on release the check looks among the 2D colliders under the
// release point for a LineHandlerEnd that accepts this start's name (exactly, case and blanks
// included) and holds no line yet. Joined: the line stays from the start to that end, the start
// answers the pointer no more, and the controller of the scene is told. Not joined: the line
// collapses onto the start and hides, with the wrong-answer sound. A cancelled press hides the line
// without a sound.
//
// The controller is bound once, when the scene starts, by the scene's name:
//
//   "Csp1_2_Explore"                                MatchingTypeIllustrationsScene
//   "Fap4_3_Explore", "MatchingWordsToImageGame"     MatchLinesManager
//   "MatchingImageToImageGame"                      MatchingImageToImageGame
//   any other scene                                 none (the line is judged, nobody is told)
//
// A scene may name the controller itself instead, with "controller" (the object that carries it);
// the table above is the default for a handler that names none.
#pragma once

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Gradient.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class LineHandlerEnd;

class LineHandler : public rt::Component,
                    public rt::PointerDownHandler,
                    public rt::DragHandler,
                    public rt::PointerUpHandler,
                    public LineKey {
    DALAWA_TYPE(LineHandler, rt::Component)
public:
    // Width of the line at both ends, world units.
    static constexpr float kLineWidth = 0.2f;

    std::string correctAnswer;  // the name of the end this start must be joined to; empty: none
    rt::Vec3 startPos{}, endPos{}, mousePos{};
    // The object whose controller this handler tells, set in the scene; empty: by the scene's name.
    rt::Ref<rt::GameObject> controllerObject;
    rt::Ref<rt::Camera> cam;
    rt::Ref<rt::LineRenderer> lineRenderer;
    rt::Gradient color;  // the line's colours, start to end
    rt::RaycastHit2D hit2d;
    std::vector<rt::RaycastHit2D> raycastHit2Ds;
    std::string currentSceneName;

    const std::string& CorrectAnswer() const override { return correctAnswer; }
    void SetCorrectAnswer(const std::string& _correctAnswer) override { correctAnswer = _correctAnswer; }

    // The check at the event's screen position; true when an end took the line (matchedEnd() then).
    bool CheckObject(const rt::PointerEvent& data);
    // The end the line was joined to, if it still exists.
    LineHandlerEnd* matchedEnd() const { return matched_.get(); }
    // The controller bound at the start of the scene, if any.
    LineMatchController* controller() const;

    void onPointerDown(rt::PointerEvent& e) override;
    void onDrag(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;

protected:
    void start() override;
    void onDisable() override;

private:
    rt::Vec3 here() const;
    // Both points on the start, and the line hidden.
    void collapse();
    // Draws the start above its neighbours, so the line it draws passes over them.
    void lift();

    bool pressed_ = false;
    rt::Ref<rt::Component> controller_;
    rt::Ref<LineHandlerEnd> matched_;
};

}  // namespace dalawa
