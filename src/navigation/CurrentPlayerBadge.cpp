/*
 * Fills the badge once at start, with the current player's name and picture or, when no player is
 * found, with the guest's. ChangePlayer is registered by name as an operation and leaves through
 * LoadingManager.
 */
#include "navigation/CurrentPlayerBadge.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace dalawa {

DALAWA_REGISTER(CurrentPlayerBadge)
void CurrentPlayerBadge::reflect(rt::TypeBuilder<CurrentPlayerBadge>& t) {
    t.field("picture", &CurrentPlayerBadge::picture);
    t.field("nameText", &CurrentPlayerBadge::nameText);
    t.field("guestPicture", &CurrentPlayerBadge::guestPicture);
    t.field("guestName", &CurrentPlayerBadge::guestName);
    t.op("ChangePlayer", &CurrentPlayerBadge::ChangePlayer);
}

void CurrentPlayerBadge::start() {
    GameManager* gm = GameManager::instance.get();
    const PlayerEntry* player = gm ? gm->players().find(gm->currentPlayer()) : nullptr;
    if (player) {
        if (nameText) {
            nameText->setPlainText(player->name);
            // Fitting starts from the label's present fontSize and overwrites it, so a second run
            // would start from the already fitted size.
            if (const rt::RectTransform* rect = nameText->gameObject().rectTransform())
                nameText->fontSize = rt::fittingFontSize(player->name, nameText->font, nameText->fontSize, rect->size().x, true);
        }
        const rt::ContentPack* pack = engine().content();
        // Without a content pack the sprite becomes null; guestPicture is not used for a known
        // player.
        if (picture) picture->sprite = pack ? pack->sprite(player->picture) : nullptr;
        return;
    }
    // The guest's texts 0 and 1 go on two lines, with no width fitting.
    if (nameText && guestName) nameText->setText(guestName->textIn(0) + "\n" + guestName->textIn(1));
    if (picture) picture->sprite = guestPicture;
}

void CurrentPlayerBadge::ChangePlayer() {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    LoadingManager::Load(0);
}

}  // namespace dalawa
