// Who is playing, on the track screen: the current player's picture and name (or the guest's), on a
// button that goes back to the first screen, where another child picks themselves.
#pragma once

#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class CurrentPlayerBadge : public rt::Component {
    DALAWA_TYPE(CurrentPlayerBadge, rt::Component)
public:
    rt::Ref<rt::Image> picture;
    rt::Ref<rt::Text> nameText;
    const rt::Sprite* guestPicture = nullptr;
    const ScriptableLabel* guestName = nullptr;  // shown in both languages while the guest plays

    // Back to the first scene.
    void ChangePlayer();

protected:
    void start() override;
};

}  // namespace dalawa
