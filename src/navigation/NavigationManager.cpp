/*
 * Turns the tag of a button's object into the action its click runs, and turns a platform back
 * request into a tap on the scene's own back button. The tag is read once, when awake wires the
 * button; the listener chosen then does the work at click time, through GameManager for lessons
 * and players or through LoadingManager for plain scene changes. A back request takes no shortcut
 * to those actions: it queues a press and a release, so it ends in the same listener as a finger's
 * tap. GameManager is looked up at each click, not at wiring, so it may appear after the button
 * does.
 */
#include "navigation/NavigationManager.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SceneCatalogue.h"
#include "core/SelectionCard.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace dalawa {

DALAWA_REGISTER(NavigationManager)
void NavigationManager::reflect(rt::TypeBuilder<NavigationManager>& t) {
    t.op("BackButtonManager", &NavigationManager::BackButtonManager);
    t.op("NextButtonManager", &NavigationManager::NextButtonManager);
}

DALAWA_REGISTER(ButtonManager)
void ButtonManager::reflect(rt::TypeBuilder<ButtonManager>&) {}

namespace {

// Silent when there is no AudioManager, so a scene opened without one can still be navigated.
void click() {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
}

// Runs fn on the flow runner, or logs that it is missing.
template <class F>
void withGameManager(F fn) {
    // fn runs inside this call and is not kept, which is why the SelectionCard action may pass a
    // lambda that captures its card by reference.
    if (GameManager* gm = GameManager::instance.get()) fn(*gm);
    else rt::log::error("Missing GameManager");
}

}  // namespace

void NavigationManager::awake() {
    if (engine().findWithTag("GuidePanel")) rt::log::info("Found guide Panel");
    SetupButton();
}

void NavigationManager::SetupButton() {
    rt::Button* button = gameObject().getComponent<rt::Button>();
    // An object without a Button gets one here, so carrying this component and a tag is enough to
    // make it clickable.
    if (!button) button = &gameObject().addComponent<rt::Button>();
    button_ = button;
    // A copy, because the fallback listener keeps the tag for later clicks. Changing the object's
    // tag after this point does not change what its click does.
    const std::string tag = gameObject().tag();
    rt::Event& onClick = button->onClick;
    // The button may outlive this component: actions reach it through a handle.
    rt::Ref<NavigationManager> self = this;

    if (tag == "DebuggingButton") {
        onClick.addListener([] {
            click();
            LoadingManager::Load(std::string("DebugginScene"));
        });
    } else if (tag == "HomeButton") {
        onClick.addListener([self] {
            if (self) self->homeAction();
        });
    } else if (tag == "BackSelection") {
        onClick.addListener([] {
            withGameManager([](GameManager& gm) {
                gm.GameCategoryFAP(false);
                gm.LoadScene(1);
            });
        });
    } else if (tag == "Back") {
        onClick.addListener([] { withGameManager([](GameManager& gm) { gm.LoadPreviousFlow(); }); });
    } else if (tag == "NextButton") {
        onClick.addListener([self] {
            // The lesson must advance once however often the button is tapped during the change.
            if (self && self->button_) self->button_->setEnabled(false);
            withGameManager([](GameManager& gm) { gm.LoadNextFlow(); });
        });
    } else if (tag == "Start") {
        // A child alone on the device goes straight on; several choose themselves by picture.
        onClick.addListener([] {
            click();
            withGameManager([](GameManager& gm) {
                const auto& players = gm.players().all();
                // Two or more players leave here for the picker, and the load of scene 1 below is
                // skipped. With one player or none, who is playing is settled first, so the next
                // screen opens with that already known.
                if (players.size() > 1) return LoadingManager::Load(std::string("PlayerPicker"));
                if (players.size() == 1) gm.PlayAs(players.front().documentId);
                else gm.PlayAsGuest();
                LoadingManager::Load(1);
            });
        });
    } else if (tag == "Guest") {
        onClick.addListener([] {
            click();
            withGameManager([](GameManager& gm) { gm.PlayAsGuest(); });
            // Stands outside the GameManager call, so scene 1 is loaded even when GameManager is
            // missing and only the error is logged.
            LoadingManager::Load(1);
        });
    } else if (tag == "GrownUpsGate") {
        onClick.addListener([] {
            click();
            LoadingManager::Load(std::string("GrownUpsGate"));
        });
    } else if (tag == "FSP") {
        onClick.addListener([] {
            withGameManager([](GameManager& gm) {
                // Category and language are set before the load is requested, so the selection
                // screen finds them in place. The pairs belong together: language 0 with scene 2
                // here, language 1 with scene 3 under "CSP".
                gm.ChangeCategoryToFap();
                gm.GameLanguage(0);
                gm.LoadScene(2);
            });
        });
    } else if (tag == "CSP") {
        onClick.addListener([] {
            withGameManager([](GameManager& gm) {
                gm.ChangeCategoryToCSP();
                gm.GameLanguage(1);
                gm.LoadScene(3);
            });
        });
    } else if (tag == "SelectionCard") {
        // Looked up once, at wiring: the SelectionCard must be on this same object by the time
        // awake runs, since one added later would not reach the listener.
        rt::Ref<SelectionCard> card = gameObject().getComponent<SelectionCard>();
        onClick.addListener([card] { withGameManager([&card](GameManager& gm) { gm.SetupFlow(card.get()); }); });
    } else if (tag == "SubSelection6") {
        onClick.addListener([] { withGameManager([](GameManager& gm) { gm.LoadScene(std::string("FAP6SelectionScreen")); }); });
    } else if (tag == "SubSelection7") {
        onClick.addListener([] { withGameManager([](GameManager& gm) { gm.LoadScene(std::string("FAP7SelectionScreen")); }); });
    } else if (tag == "SubSelection30") {
        onClick.addListener([] { withGameManager([](GameManager& gm) { gm.LoadScene(std::string("FAP30SelectionScreen")); }); });
    } else if (tag == "SubSelectionBack") {
        onClick.addListener([] { withGameManager([](GameManager& gm) { gm.LoadScene(2); }); });
    } else {
        // An unknown tag still gets a listener, so the mistake shows up in the log at the click,
        // together with the tag that matched nothing.
        onClick.addListener([tag] { rt::log::error("No tag on this button. " + tag); });
    }
}

void NavigationManager::homeAction() {
    click();
    GameManager* gm = GameManager::instance.get();
    const bool inLesson = gm && gm->loadedFlow();
    // Stays negative when there is nowhere to go; a negative answer from the catalogue is treated
    // the same way, and no load is requested.
    int screen = -1;
    if (inLesson) {
        // The lesson's own track: a scene may be played in lessons of both tracks, so its build
        // index says nothing about where this child came from.
        screen = gm->loadedFlow()->isFAP ? 2 : 3;
    } else {
        screen = SceneCatalogue::of(engine().content())
                     .homeScreen(engine().scenes().activeSceneName(), engine().scenes().activeSceneBuildIndex());
    }
    if (screen >= 0) LoadingManager::Load(screen);
    // The lesson is left only when a selection screen is on its way: the next lesson card starts
    // afresh, and no timer or visit count lingers. A Home that loads nothing leaves the lesson be.
    if (inLesson && screen >= 0 && engine().scenes().loading()) gm->LeaveFlow();
    rt::stopAllRoutines();
    engine().tweens().killAll();
}

void NavigationManager::BackButtonManager() {
    if (engine().scenes().activeSceneBuildIndex() == 2) LoadingManager::Load(1);
}

void NavigationManager::NextButtonManager() {
    if (engine().scenes().activeSceneBuildIndex() == 2) LoadingManager::Load(3);
}

void answerBackRequest(rt::Engine& engine) {
    if (engine.scenes().activeSceneBuildIndex() == 0) {
        rt::log::info("Back on the first scene: quitting");
        engine.requestQuit();
        return;
    }
    rt::GameObject* button = nullptr;
    // Order matters: a later tag is searched for only while nothing has been found. A scene with
    // both a "Back" and a "SubSelectionBack" object gets the tap on "Back".
    for (const char* tag : {"Back", "BackSelection", "SubSelectionBack"})
        if (!button) button = engine.findWithTag(tag);
    if (!button) return;
    const rt::Vec2 at = rt::screenCentre(*button);
    // The tap must reach the button itself (or its label), as a finger on it would.
    const rt::GameObject* hit = engine.events().raycast(at);
    // Climbs from the object that was hit towards the root. A label directly under the button
    // arrives after one step; the chain of an unrelated overlay ends at null, and the request is
    // dropped.
    const rt::Transform* t = hit ? &hit->transform() : nullptr;
    while (t && &t->gameObject() != button) t = t->parent();
    if (!t) return;
    // Press before release, both at the same point, so that together they count as a tap and not
    // as a drag.
    engine.events().queue({rt::PointerAction::Down, at});
    engine.events().queue({rt::PointerAction::Up, at});
}

void installBackRequestAnswer(rt::Engine& engine) {
    // The engine is captured by reference, so the handler must not be called once that engine is
    // gone; it is handed to the engine's own event system.
    engine.events().setBackHandler([&engine] { answerBackRequest(engine); });
}

// GameManager must exist before this runs. Without it the method stops after logging, and neither
// a Button nor a listener is added.
void ButtonManager::awake() {
    if (!GameManager::instance) {
        rt::log::error("Not existing Game Manager in ButtonManager");
        return;
    }
    rt::Button* button = gameObject().getComponent<rt::Button>();
    if (!button) button = &gameObject().addComponent<rt::Button>();
    button->onClick.addListener([] {});
}

}  // namespace dalawa
