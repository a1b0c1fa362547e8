// Every navigation button carries this component; the object's tag alone says what a click does.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace dalawa::rt {
class Button;
}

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

}  // namespace dalawa
