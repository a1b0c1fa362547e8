// The general drag handler: snaps a fitting item onto its target and tells the controller that the
// scene's name selects (bound once, when the scene starts):
//
//   "Fap1_DragToFields"                         CompleteTheSentenceScene    by index
//   "Fap2_DragToFields", "CSP8_DragToFields"     MatchingTypeScene           by index
//   "Csp1_1_SharePlay", "Csp1_DragToFields"      DragToFieldsBodyPartsScene  by name
//   any other scene                              none                        by index
//
// A scene may name the controller itself instead: "controller" (the object that carries it) and
// "matchByName"; the table above is the default for a handler that names none.
//
// Name matching ignores case and surrounding blanks; it is used only when the controller was found.
#pragma once

#include <string>

#include "activities/drag/DragItemHandler.h"
#include "shell/HandlerReports.h"

namespace dalawa {

class DraggingHandler : public DragItemHandler {
    DALAWA_TYPE(DraggingHandler, rt::Component)
public:
    std::string currentSceneName;
    // The object whose controller this handler tells, set in the scene; empty: by the scene's name.
    rt::Ref<rt::GameObject> controllerObject;
    bool matchByName = false;  // with controllerObject: match targets by name, not by index

    // The controller bound at the start of the scene, if any.
    DraggingController* controller() const;
    // True when the bound controller matches by name.
    bool matchesByName() const { return byName_; }

protected:
    void start() override;
    Judgement judge(rt::GameObject& hit) override;
    void fitted(rt::GameObject& target) override;
    void passed() override;
    void failed() override;

private:
    rt::Ref<rt::Component> controller_;
    bool byName_ = false;
};

}  // namespace dalawa
