/*
 * Connects a draggable item to the controller of its scene. start() settles once which controller
 * is told and whether targets match by name or by index, and keeps this in controller_ and
 * byName_. judge() then compares the item with the DraggingPair it hit, fitted() marks that pair
 * complete, and passed() and failed() report the outcome to the controller if there is one.
 */
#include "activities/drag/DraggingHandler.h"

#include "activities/drag/DraggingPair.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

namespace {

struct DragBinding {
    const char* scene;
    const char* controller;  // the controller's type name
    bool byName;
};

constexpr DragBinding kDragBindings[] = {
    {"Fap1_DragToFields", "CompleteTheSentenceScene", false},
    {"Fap2_DragToFields", "MatchingTypeScene", false},
    {"CSP8_DragToFields", "MatchingTypeScene", false},
    {"Csp1_1_SharePlay", "DragToFieldsBodyPartsScene", true},
    {"Csp1_DragToFields", "DragToFieldsBodyPartsScene", true},
};

}  // namespace

DALAWA_REGISTER(DraggingHandler)
void DraggingHandler::reflect(rt::TypeBuilder<DraggingHandler>& t) {
    reflectCommon(t);
    t.field("controller", &DraggingHandler::controllerObject);
    t.field("matchByName", &DraggingHandler::matchByName);
}

void DraggingHandler::start() {
    currentSceneName = engine().scenes().activeSceneName();
    if (rt::GameObject* o = controllerObject.get()) {
        // The loop does not stop at a match, so with several controllers on the object the last
        // one is bound.
        for (const auto& c : o->components())
            if (dynamic_cast<DraggingController*>(c.get())) controller_ = c.get();
        if (!controller_)
            rt::log::error("DraggingHandler on " + gameObject().path() + ": " + o->path() +
                           " carries no drag controller; the drops tell no one");
        byName_ = matchByName;
        // A named object rules out the table, even when it carries no controller.
        return;
    }
    for (const DragBinding& b : kDragBindings) {
        if (currentSceneName != b.scene) continue;
        rt::Component* c = firstComponentOfType(engine(), b.controller);
        // byName_ changes only together with a found controller; otherwise matching stays by
        // index.
        if (c && dynamic_cast<DraggingController*>(c)) {
            controller_ = c;
            byName_ = b.byName;
        }
        break;
    }
}

DraggingController* DraggingHandler::controller() const { return dynamic_cast<DraggingController*>(controller_.get()); }

DragItemHandler::Judgement DraggingHandler::judge(rt::GameObject& hit) {
    const DraggingPair* pair = hit.getComponent<DraggingPair>();
    if (!pair) return Judgement::NoMarker;
    // A blank handlerName fits nothing, so an item without a key is not accepted by a field
    // without a name.
    const bool fits = byName_ ? rt::utf8::sameWord(pair->pairName, handlerName) && !rt::utf8::trim(handlerName).empty()
                              : pair->pairIndex == handlerIndex;
    return fits ? Judgement::Fits : Judgement::Rejected;
}

void DraggingHandler::fitted(rt::GameObject& target) {
    if (auto* pair = target.getComponent<DraggingPair>()) pair->SetPairComplete(true);
}

void DraggingHandler::passed() {
    // Must come before CorrectAnswers(): DragToFieldsBodyPartsScene finds the placed card by its
    // disabled handler.
    setEnabled(false);
    transform().setPosition(endPosition);
    AnswerFeedback::playRightSound();
    if (DraggingController* c = controller()) c->CorrectAnswers();
}

void DraggingHandler::failed() {
    DragItemHandler::failed();
    if (DraggingController* c = controller()) c->wrongDrop();
}

}  // namespace dalawa
