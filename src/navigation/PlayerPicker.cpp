/*
 * Builds a card for each player by cloning a hidden template, and tells a tap on a card from a
 * held press. Pressing a card silences the title and starts a timer; a release before it runs out
 * leaves the click to the button, whose listener calls Pick, while a timer that runs out cancels
 * the click and says the name. Pick makes the player current in GameManager before it loads the
 * next scene. The cards are made once, in start, so a change to the player list while the picker
 * is open does not show.
 */
#include "navigation/PlayerPicker.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SelectionCard.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace dalawa {

DALAWA_REGISTER(PlayerPicker)
void PlayerPicker::reflect(rt::TypeBuilder<PlayerPicker>& t) {
    t.field("cardTemplate", &PlayerPicker::cardTemplate);
    t.field("cardsArea", &PlayerPicker::cardsArea);
    t.field("title", &PlayerPicker::title);
    t.op("Back", &PlayerPicker::Back);
}

DALAWA_REGISTER(PlayerCard)
void PlayerCard::reflect(rt::TypeBuilder<PlayerCard>&) {}

namespace {

// Stays silent, without logging, when GameManager, the player's clip or AudioManager is missing: a
// name without a recording is an ordinary case.
void sayName(const std::string& documentId, bool stopCurrent) {
    GameManager* gm = GameManager::instance.get();
    const rt::AudioClip* clip = gm ? gm->PlayerNameClip(documentId) : nullptr;
    if (clip && AudioManager::instance) AudioManager::instance->PlayVoiceOver(clip, stopCurrent);
}

// Where the cards go: n cards in rows of at most kPerRow (the first row takes the odd one), each
// as big as the area allows, centred, with room between them for a finger.
struct CardPlace {
    rt::Vec2 centre;
    rt::Vec2 size;
};

// Positions are offsets from the area's centre with y up. Five cards in a 1600 x 900 area make
// rows of three and two, each card 380 x 430: the first row sits at x -420, 0 and 420 with y 235,
// the second at x -210 and 210 with y -235.
std::vector<CardPlace> layOut(int n, rt::Vec2 area) {
    constexpr float kGap = 40, kMaxWidth = 380, kMaxHeight = 460;
    std::vector<CardPlace> out;
    if (n <= 0) return out;
    // There are never more than two rows, so kPerRow holds for up to 8 cards; makeCards cuts the
    // list before it calls this.
    const int rows = n <= PlayerPicker::kPerRow ? 1 : 2;
    // Rounds up, so the first row is the longer one: 7 cards give 4 and 3.
    const int firstRow = (n + rows - 1) / rows;
    // The gaps come off before the division. Four cards in a width of 1600 get (1600 - 120) / 4 =
    // 370 each, just under the cap.
    const float width = std::min(kMaxWidth, (area.x - kGap * static_cast<float>(firstRow - 1)) / static_cast<float>(firstRow));
    const float height = std::min(kMaxHeight, (area.y - kGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    for (int i = 0; i < n; ++i) {
        const int row = i < firstRow ? 0 : 1;
        const int inRow = row == 0 ? firstRow : n - firstRow;
        const int col = row == 0 ? i : i - firstRow;
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * (width + kGap);
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (height + kGap);
        out.push_back({{x, y}, {width, height}});
    }
    return out;
}

}  // namespace

// A missing title is not reported, because the picker works without one; _SayTitle then ends at
// once.
void PlayerPicker::validateContent(std::vector<std::string>& problems) const {
    if (!cardTemplate) problems.push_back("PlayerPicker: cardTemplate names no object; no player can be shown");
    if (!cardsArea) problems.push_back("PlayerPicker: cardsArea names no object");
    if (title) {
        checkLanguages(title->text, "PlayerPicker.title text", problems);
        checkLanguages(title->voiceOver, "PlayerPicker.title voiceOver", problems);
    }
}

void PlayerPicker::start() {
    makeCards();
    startSingleRoutine(titleVoice_, _SayTitle());
}

// Two clips of 2 and 3 seconds start at 0 and 2.3 seconds. Null clips are skipped and add no
// pause.
rt::Routine PlayerPicker::_SayTitle() {
    if (!title || !AudioManager::instance) co_return;
    bool first = true;
    for (const rt::AudioClip* clip : title->voiceOver) {
        if (!clip) continue;
        // Each language in turn: the second waits for the first to end.
        if (!first) co_await rt::wait(0.3);
        // Checked again because AudioManager may have gone during the waits.
        if (!AudioManager::instance) co_return;
        AudioManager::instance->PlayVoiceOver(clip, true);
        first = false;
        co_await rt::wait(clip->length);
    }
}

void PlayerPicker::makeCards() {
    if (!cardTemplate || !cardsArea) {
        rt::log::error("PlayerPicker: no card template or cards area; the players cannot be shown");
        return;
    }
    // Hidden before the checks below can return, so the bare template does not stay on screen as
    // if it were a player.
    cardTemplate->setActive(false);
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        rt::log::error("Missing GameManager");
        return;
    }
    // A copy, so cutting it to the limit leaves GameManager's own list whole.
    std::vector<PlayerEntry> players = gm->players().all();
    if (players.size() > Players::kMaxPlayers) {
        rt::log::error("PlayerPicker: " + std::to_string(players.size()) + " players; the first " +
                       std::to_string(Players::kMaxPlayers) + " are shown");
        players.resize(Players::kMaxPlayers);
    }
    const std::vector<CardPlace> places = layOut(static_cast<int>(players.size()), cardsArea->size());
    const rt::ContentPack* pack = engine().content();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const PlayerEntry& player = players[i];
        rt::GameObject& card = engine().instantiate(*cardTemplate, cardsArea.get());
        card.setName("Player" + std::to_string(i + 1));
        if (rt::RectTransform* r = card.rectTransform()) {
            r->anchoredPosition = places[i].centre;
            r->setSize(places[i].size);
        }
        const rt::Vec2 size = places[i].size;
        // The name takes the band at the bottom, the picture the square above it.
        const float nameHeight = std::clamp(size.y * 0.24f, 70.0f, 110.0f);
        // For a card of 380 x 430 the name band is 103.2 high and the side is min(332, 282.8) =
        // 282.8. The lower bound of 0 keeps a very small area from giving a negative size.
        const float side = std::max(0.0f, std::min(size.x - 48, size.y - nameHeight - 44));
        if (rt::Transform* pictureAt = card.transform().find("Picture")) {
            rt::GameObject* picture = &pictureAt->gameObject();
            if (rt::RectTransform* r = picture->rectTransform()) {
                r->anchoredPosition = {0, nameHeight / 2 + 4};
                r->setSize({side, side});
            }
            const rt::Sprite* sprite = pack && !player.picture.empty() ? pack->sprite(player.picture) : nullptr;
            // Without a sprite the image keeps the one it was cloned with, which is the
            // placeholder the log message means.
            if (auto* image = picture->getComponent<rt::Image>(); image && sprite) image->sprite = sprite;
            else if (!sprite)
                rt::log::error("PlayerPicker: no picture '" + player.picture + "' for player " + player.documentId +
                               "; a placeholder is shown");
        }
        if (rt::Transform* nameAt = card.transform().find("Name")) {
            rt::GameObject* name = &nameAt->gameObject();
            if (rt::RectTransform* r = name->rectTransform()) {
                // Measured from the card's centre. On the 380 x 430 card the band reaches from
                // -205 up to -101.8 and the picture ends at -85.8, so 16 units stay free between
                // them.
                r->anchoredPosition = {0, -size.y / 2 + nameHeight / 2 + 10};
                r->setSize({size.x - 24, nameHeight});
            }
            if (auto* text = name->getComponent<rt::Text>()) {
                text->setPlainText(player.name);
                text->fontSize = rt::fittingFontSize(player.name, text->font, std::min(60.0f, nameHeight / 1.75f),
                                                     size.x - 40, true);
            }
        }
        auto& handler = card.addComponent<PlayerCard>();
        handler.documentId = player.documentId;
        handler.picker = this;
        rt::Button* button = card.getComponent<rt::Button>();
        if (!button) button = &card.addComponent<rt::Button>();
        rt::Ref<PlayerPicker> self = this;
        // The id is captured by value because the players list is local to this method and gone by
        // the time of a click.
        button->onClick.addListener([self, id = player.documentId] {
            if (self) self->Pick(id);
        });
        // Comes last, so the card wakes with its size, player id, picker and click listener
        // already in place.
        card.setActive(true);
    }
}

void PlayerPicker::Pick(const std::string& documentId) {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    // Ends only the routine that would start the next title clip. A clip already sounding is dealt
    // with by the true passed to sayName.
    stopTitle();
    sayName(documentId, true);
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        rt::log::error("Missing GameManager");
        return;
    }
    // A player removed since the picker opened: nothing to play as, so stay and let the child choose.
    if (!gm->PlayAs(documentId)) return;
    LoadingManager::Load(1);
}

void PlayerPicker::Back() {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    stopTitle();
    LoadingManager::Load(0);
}

void PlayerCard::onPointerDown(rt::PointerEvent&) {
    if (picker) picker->stopTitle();
    startSingleRoutine(hold_, _SayNameWhenHeld());
}

// An early release stops the timer before the name is said. After the timer has run out this
// changes nothing, and a name already started plays on.
void PlayerCard::onPointerUp(rt::PointerEvent&) { hold_.stop(); }

// A card that disappears under the finger may get no release, so the timer is stopped here too.
void PlayerCard::onDisable() { hold_.stop(); }

rt::Routine PlayerCard::_SayNameWhenHeld() {
    // Execution gets past this wait only when neither a release nor a disable has stopped hold_.
    co_await rt::wait(SelectionCard::kHoldSeconds);
    // A held press is for hearing, never for choosing, even when there is no name to say.
    if (auto* button = gameObject().getComponent<rt::Button>()) button->cancelClick();
    sayName(documentId, true);
}

}  // namespace dalawa
