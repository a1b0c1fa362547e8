/*
 * Draws a line from a start point to the pointer and decides on release whether it joins an end.
 * start() prepares the renderer and binds the controller; a press then sets pressed_, which
 * onDrag(), onPointerUp() and onDisable() check before they act. On release CheckObject() looks
 * for a free LineHandlerEnd with the same name. Success fixes the line and disables this start,
 * while failure collapses the line; the controller hears of either, but not of a cancelled press.
 */
#include "activities/drag/LineHandler.h"

#include <algorithm>

#include "activities/drag/DragItemHandler.h"
#include "activities/drag/LineHandlerEnd.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

namespace {

struct LineBinding {
    const char* scene;
    const char* controller;  // the controller's type name
};

constexpr LineBinding kLineBindings[] = {
    {"Csp1_2_Explore", "MatchingTypeIllustrationsScene"},
    {"Fap4_3_Explore", "MatchLinesManager"},
    {"MatchingWordsToImageGame", "MatchLinesManager"},
    {"MatchingImageToImageGame", "MatchingImageToImageGame"},
};

}  // namespace

DALAWA_REGISTER(LineHandler)
void LineHandler::reflect(rt::TypeBuilder<LineHandler>& t) {
    t.field("correctAnswer", &LineHandler::correctAnswer);
    t.field("color", &LineHandler::color);
    t.field("controller", &LineHandler::controllerObject);
    t.op("SetCorrectAnswer", &LineHandler::SetCorrectAnswer);
}

void LineHandler::start() {
    lineRenderer = gameObject().getComponent<rt::LineRenderer>();
    if (rt::LineRenderer* line = lineRenderer.get()) {
        line->startWidth = kLineWidth;
        line->endWidth = kLineWidth;
        // The points come from here() and screenToWorld(), which are world positions, so the
        // renderer must not read them as local ones.
        line->useWorldSpace = true;
        // Indexes 0 and 1 are written later without a check, so two points must exist. A line that
        // already has them keeps its points.
        if (line->positionCount() < 2) {
            line->setPositionCount(2);
            line->setPosition(0, here());
            line->setPosition(1, here());
        }
    } else {
        rt::log::error("LineHandler on " + gameObject().path() + " has no LineRenderer; its line is not drawn");
    }
    cam = rt::Camera::main();
    currentSceneName = engine().scenes().activeSceneName();
    if (rt::GameObject* o = controllerObject.get()) {
        // With several line controllers on the object the last one is bound, as the loop runs on.
        for (const auto& c : o->components())
            if (dynamic_cast<LineMatchController*>(c.get())) controller_ = c.get();
        if (!controller_)
            rt::log::error("LineHandler on " + gameObject().path() + ": " + o->path() +
                           " carries no line controller; the lines tell no one");
        // The scene table is not consulted once an object is named, even if no controller was
        // found on it.
        return;
    }
    for (const LineBinding& b : kLineBindings) {
        if (currentSceneName != b.scene) continue;
        rt::Component* c = firstComponentOfType(engine(), b.controller);
        if (c && dynamic_cast<LineMatchController*>(c)) controller_ = c;
        break;
    }
}

LineMatchController* LineHandler::controller() const { return dynamic_cast<LineMatchController*>(controller_.get()); }

rt::Vec3 LineHandler::here() const {
    const rt::Vec3 p = transform().position();
    // A depth of 0 keeps both ends of the line in one plane, whatever the depth of the object.
    return {p.x, p.y, 0};
}

void LineHandler::lift() {
    transform().setAsLastSibling();
    // Moving the start to the front only orders it within its row, so the row is moved too. A
    // parent that has no parent itself, or that is a canvas, stays where it is.
    if (rt::Transform* row = transform().parent(); row && row->parent() &&
                                                   !row->gameObject().getComponent<rt::Canvas>())
        row->setAsLastSibling();
}

void LineHandler::onPointerDown(rt::PointerEvent&) {
    pressed_ = true;
    if (rt::LineRenderer* line = lineRenderer.get()) {
        line->setEnabled(true);
        line->colorGradient = color;
    }
    lift();
}

void LineHandler::onDrag(rt::PointerEvent& e) {
    if (!pressed_) return;
    rt::Camera* camera = cam ? cam.get() : rt::Camera::main();
    if (!camera) return;
    // Clamped to the canvas, so the line's end never leaves the child's sight.
    const rt::Vec2 screen{std::clamp(e.position.x, 0.0f, rt::kCanvasWidth), std::clamp(e.position.y, 0.0f, rt::kCanvasHeight)};
    // Uses the clamped point: a pointer at x = -30 draws the line's end at screen x = 0.
    mousePos = camera->screenToWorld({screen.x, screen.y, 0});
    startPos = here();
    endPos = {mousePos.x, mousePos.y, 0};
    if (rt::LineRenderer* line = lineRenderer.get()) {
        line->setEnabled(true);
        line->setPosition(0, startPos);
        line->setPosition(1, endPos);
    }
    lift();
}

void LineHandler::onPointerUp(rt::PointerEvent& e) {
    if (!pressed_) return;
    // Cleared before CheckObject(), which disables this component on success. onDisable() then
    // finds no press under way and leaves the joined line in place.
    pressed_ = false;
    if (e.cancelled) {
        collapse();
        return;
    }
    if (CheckObject(e)) {
        AnswerFeedback::playRightSound();
        if (LineMatchController* c = controller()) c->CorrectMatch();
        return;
    }
    AnswerFeedback::playWrongSound();
    collapse();
    if (LineMatchController* c = controller()) c->wrongLine();
}

void LineHandler::onDisable() {
    // Disabled mid-press (the scene ends, a panel takes over): the half-drawn line goes.
    if (!pressed_) return;
    pressed_ = false;
    collapse();
}

void LineHandler::collapse() {
    startPos = here();
    endPos = startPos;
    if (rt::LineRenderer* line = lineRenderer.get()) {
        line->setPosition(0, startPos);
        line->setPosition(1, endPos);
        line->setEnabled(false);
    }
}

bool LineHandler::CheckObject(const rt::PointerEvent& data) {
    // Forgets the result of an earlier check, so matchedEnd() stays empty when this one fails.
    matched_.reset();
    rt::Camera* camera = cam ? cam.get() : rt::Camera::main();
    if (!camera) return false;
    const rt::Vec3 w = camera->screenToWorld({data.position.x, data.position.y, 0});
    const rt::Vec2 point{w.x, w.y};
    rt::Physics2D& physics = engine().physics();
    // A ray with direction {0, 0} tests the single point under the pointer. With no collider there
    // the check ends early.
    hit2d = physics.raycast(point, {0, 0});
    if (!hit2d) return false;
    raycastHit2Ds = physics.raycastAll(point, {0, 0});
    // A start without a name (content that left it out) joins nothing, not even an end without one.
    if (correctAnswer.empty()) return false;
    for (const rt::RaycastHit2D& hit : raycastHit2Ds) {
        rt::Transform* t = hit.transform();
        LineHandlerEnd* end = t ? t->gameObject().getComponent<LineHandlerEnd>() : nullptr;
        // Colliders may overlap, so one that is no end, is disabled or has another name is passed
        // over and the search goes on.
        if (!end || !end->enabled() || end->answer != correctAnswer) continue;
        // A taken end does not end the search either: with two ends of the same name under the
        // point, the free one still gets the line.
        if (end->matched()) {
            rt::log::info("LineHandler: " + t->gameObject().path() + " already holds a line");
            continue;
        }
        end->setMatched();
        matched_ = end;
        startPos = here();
        // The line snaps to the position of the end's object, not to the point of release.
        endPos = {t->position().x, t->position().y, 0};
        if (rt::LineRenderer* line = lineRenderer.get()) {
            line->setPosition(0, startPos);
            line->setPosition(1, endPos);
        }
        // Switches this start off after its line is joined; the renderer is left enabled, so the
        // line stays visible.
        setEnabled(false);
        return true;
    }
    return false;
}

}  // namespace dalawa
