// The player picker: one big card per player of the device (their picture, their first name under
// it), so a child who cannot read finds their own by the picture. A tap plays as that player and
// goes on to the main selection; a press held says the player's name instead of choosing. The title
// is said once when the picker opens, English then Filipino.
#pragma once

#include <string>

#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace dalawa {

class PlayerPicker : public rt::Component {
    DALAWA_TYPE(PlayerPicker, rt::Component)
public:
    // An inactive card in the scene, cloned once per player: an Image child "Picture" and a Text
    // child "Name".
    rt::Ref<rt::GameObject> cardTemplate;
    rt::Ref<rt::RectTransform> cardsArea;  // the cards are laid out in it, centred
    const ScriptableLabel* title = nullptr;  // its voice-overs are said when the picker opens

    // The cards in a row: 1..4 players in one row, 5..8 in two.
    static constexpr int kPerRow = 4;

    // Plays as the player and goes on to the main selection.
    void Pick(const std::string& documentId);
    // Back to the first scene.
    void Back();

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    friend class PlayerCard;
    void makeCards();
    rt::Routine _SayTitle();
    void stopTitle() { titleVoice_.stop(); }
    rt::RoutineHandle titleVoice_;
};

// One player's card, made by the picker: a tap picks the player, a press held for
// SelectionCard::kHoldSeconds says their name (when the device has it) and never picks.
class PlayerCard : public rt::Component, public rt::PointerDownHandler, public rt::PointerUpHandler {
    DALAWA_TYPE(PlayerCard, rt::Component)
public:
    std::string documentId;
    rt::Ref<PlayerPicker> picker;

    void onPointerDown(rt::PointerEvent& e) override;
    void onPointerUp(rt::PointerEvent& e) override;

protected:
    void onDisable() override;

private:
    rt::Routine _SayNameWhenHeld();
    rt::RoutineHandle hold_;
};

}  // namespace dalawa
