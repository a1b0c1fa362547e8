// Every navigation button carries this component; the object's tag alone says what a click does.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace dalawa::rt {
class Button;
class Engine;
}  // namespace dalawa::rt

namespace dalawa {

class SelectionCard;

class NavigationManager : public rt::Component {
    DALAWA_TYPE(NavigationManager, rt::Component)
public:
    // Wires exactly one click action, chosen by an exact, case-sensitive match of the whole tag.
    void SetupButton();
    // On the FAP selection screen only: back to the main selection screen, or on to the CSP screen.
    void BackButtonManager();
    void NextButtonManager();

protected:
    // Wired when the object first becomes active, so a button shown with its panel works at once.
    void awake() override;

private:
    void homeAction();
    rt::Ref<rt::Button> button_;
};

// Wires a click action that does nothing (a button that only needs the click sound of its scene).
class ButtonManager : public rt::Component {
    DALAWA_TYPE(ButtonManager, rt::Component)
protected:
    void awake() override;
};

// The app's answer to the platform's back request (Escape, a phone's back key). On the first scene
// the app quits. Elsewhere it is a tap on the scene's own back button (the first active object
// tagged "Back", "BackSelection" or "SubSelectionBack") through the real input path; when another
// object covers the button (the loading overlay during a scene change), or the scene has none,
// nothing happens.
void answerBackRequest(rt::Engine& engine);
// Makes answerBackRequest what the engine does with back requests.
void installBackRequestAnswer(rt::Engine& engine);

}  // namespace dalawa
