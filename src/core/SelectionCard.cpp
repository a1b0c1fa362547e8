/*
 * Fills a lesson button from its flow record, speaks its title on a long press and plays the
 * lesson-end celebration, with progress read from GameManager. The hold and the celebration are
 * separate routines, each stopped through its own handle. However the celebration ends, by its own
 * timing, by a press or by the card being disabled, it goes through clearCelebration, which puts
 * the layer, the card and the tick back.
 */
#include "core/SelectionCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(SelectionCard)
void SelectionCard::reflect(rt::TypeBuilder<SelectionCard>& t) {
    t.field("flowData", &SelectionCard::flowData);
    t.field("titleText", &SelectionCard::titleText);
    t.field("pictureImage", &SelectionCard::pictureImage);
    t.field("doneMark", &SelectionCard::doneMark);
    t.field("celebrationStar", &SelectionCard::celebrationStar);
    t.field("celebrationLayer", &SelectionCard::celebrationLayer);
}

DALAWA_REGISTER(LessonGroupProgress)
void LessonGroupProgress::reflect(rt::TypeBuilder<LessonGroupProgress>& t) {
    t.field("flows", &LessonGroupProgress::flows);
    t.field("countText", &LessonGroupProgress::countText);
}

void LessonGroupProgress::start() {
    if (!countText) return;
    const GameManager* gm = GameManager::instance.get();
    int done = 0, all = 0;
    // Null flows count in neither number: three entries with one null and one done show "1/2".
    // Without a GameManager none counts as done.
    for (const ScriptableFlow* flow : flows) {
        if (!flow) continue;
        ++all;
        if (gm && gm->LessonDone(flow->isFAP, flow->gameFlowIndex)) ++done;
    }
    countText->setText(std::to_string(done) + "/" + std::to_string(all));
}

void SelectionCard::start() {
    if (!flowData) return;
    if (titleText && !flowData->title.empty()) titleText->setText(flowData->title);
    if (pictureImage && flowData->picture) pictureImage->sprite = flowData->picture;
    showDone();
    if (GameManager* gm = GameManager::instance.get(); gm && gm->TakeLessonJustFiled(flowData)) Celebrate();
}

void SelectionCard::showDone() {
    if (!doneMark) return;
    const GameManager* gm = GameManager::instance.get();
    // Hidden when there is no lesson or no GameManager. clearCelebration calls this too, because
    // the celebration shows the tick whatever the record says.
    doneMark->setActive(flowData && gm && gm->LessonDone(flowData->isFAP, flowData->gameFlowIndex));
}

void SelectionCard::onPointerDown(rt::PointerEvent&) { startSingleRoutine(hold_, _SpeakWhenHeld()); }

// Comparing press counts notices a press anywhere on the screen, not just one on this card.
void SelectionCard::update() {
    // Any press ends the celebration, and goes on to do what it does: a child who taps the next
    // lesson's card starts it at once.
    if (celebrating_ && engine().events().pressCount() != celebrationPress_) EndCelebration();
}

void SelectionCard::onPointerUp(rt::PointerEvent&) { hold_.stop(); }

// A disabled card must neither speak nor leave the screen's layer showing.
void SelectionCard::onDisable() {
    hold_.stop();
    EndCelebration();
}

void SelectionCard::Celebrate() {
    // Ends a running celebration first, so the card is back at its old sibling index before the
    // new run records it.
    EndCelebration();
    startSingleRoutine(celebrate_, _Celebrate());
}

rt::Routine SelectionCard::_Celebrate() {
    rt::GameObject* layerObject = celebrationLayer.get();
    if (!layerObject) co_return;  // a screen without the layer keeps its cards still
    rt::Transform& card = transform();
    rt::TweenManager& tweens = engine().tweens();

    // The layer over the screen, a light shade that holds the stars, and the card in front of it as it
    // grows. The layer takes no touch: a press passes through to what lies below it.
    siblingIndex_ = card.siblingIndex();
    // Sibling order matters only among children of one parent, so the card is raised only when it
    // shares the layer's. It goes last to be drawn over the shade.
    rt::GameObject& layer = *layerObject;
    layer.transform().setAsLastSibling();
    if (card.parent() == layer.transform().parent()) card.setAsLastSibling();
    layer.setActive(true);
    // From here on clearCelebration has something to undo. The count includes the presses already
    // made, so only a later one ends the celebration.
    celebrating_ = true;
    celebrationPress_ = engine().events().pressCount();

    if (AudioManager::instance) AudioManager::instance->CongratulatoryPlay();
    tweens_.push_back(tweens.scaleTo(card, {1.25f, 1.25f, 1}, 0.3f).setEase(rt::Ease::OutBack));
    rt::GameObject* tick = doneMark.get();
    if (tick) {
        tick->setActive(true);
        tick->transform().setLocalScale({0, 0, 1});
        tweens_.push_back(tweens.scaleTo(tick->transform(), {1.6f, 1.6f, 1}, 0.35f).setEase(rt::Ease::OutBack));
    }
    const rt::RectTransform* cardRect = gameObject().rectTransform();
    // Three quarters of the card's longer side: a 300 by 200 card gives 225.
    const float reach = cardRect ? std::max(cardRect->size().x, cardRect->size().y) * 0.75f : 200;
    const rt::Vec3 centre = card.position();
    for (int i = 0; celebrationStar && i < kCelebrationStars; ++i) {
        rt::GameObject& star = engine().createObject("Star" + std::to_string(i + 1), &layer.transform(), true);
        auto& image = star.addComponent<rt::Image>();
        image.sprite = celebrationStar;
        image.preserveAspect = true;
        // Keeps the stars from catching the tap that should reach what lies below.
        image.raycastTarget = false;
        if (rt::RectTransform* r = star.rectTransform()) r->sizeDelta = {72, 72};
        star.transform().setPosition(centre);
        // Eight stars stand 45 degrees apart on an ellipse: with a reach of 225, star 0 moves 225
        // along x and star 2 moves 135 along y.
        const float angle = static_cast<float>(i) * 6.2831853f / kCelebrationStars;
        const rt::Vec3 from = star.transform().localPosition();
        const rt::Vec3 to{from.x + reach * std::cos(angle), from.y + reach * 0.6f * std::sin(angle), from.z};
        tweens_.push_back(tweens.localMove(star.transform(), to, 0.7f));
        tweens_.push_back(tweens.rotateTo(star.transform(), {0, 0, 180}, 1.4f));
    }
    co_await rt::wait(0.4);
    if (tick) tweens_.push_back(tweens.scaleTo(tick->transform(), {1, 1, 1}, 0.25f));
    // Waits 2 seconds, which with the 0.4 before and the 0.6 after makes the full 3.
    co_await rt::wait(kCelebrationSeconds - 1.0);
    // Every child of the layer is taken for a star, here and in clearCelebration, which destroys
    // them; keep nothing else under it.
    for (rt::Transform* star : layer.transform().children())
        tweens_.push_back(tweens.scaleTo(*star, {0, 0, 1}, 0.4f));
    tweens_.push_back(tweens.scaleTo(card, {1, 1, 1}, 0.4f));
    co_await rt::wait(0.6);
    // EndCelebration would stop the routine that is running this line.
    clearCelebration();
}

void SelectionCard::EndCelebration() {
    celebrate_.stop();
    clearCelebration();
}

void SelectionCard::clearCelebration() {
    // Without this guard, disabling a card that is not celebrating would move it to a stale
    // sibling index.
    if (!celebrating_) return;
    celebrating_ = false;
    // Killed before the stars are destroyed and the scales reset, so no tween drives a lost object
    // or overwrites the reset.
    for (rt::Tween& t : tweens_) t.kill();
    tweens_.clear();
    if (rt::GameObject* layer = celebrationLayer.get()) {
        for (rt::Transform* star : layer->transform().children()) engine().destroy(star->gameObject());
        layer->setActive(false);
    }
    transform().setLocalScale({1, 1, 1});
    if (rt::GameObject* tick = doneMark.get()) tick->transform().setLocalScale({1, 1, 1});
    transform().setSiblingIndex(siblingIndex_);
    showDone();
}

rt::Routine SelectionCard::_SpeakWhenHeld() {
    co_await rt::wait(kHoldSeconds);
    if (!flowData || !flowData->titleVoiceOver) co_return;  // nothing to say: the press stays a tap
    // The press is still down, as a release would have stopped this routine; cancelling now keeps
    // the release from counting as a click.
    if (auto* button = gameObject().getComponent<rt::Button>()) button->cancelClick();
    if (AudioManager::instance) AudioManager::instance->PlayVoiceOver(flowData->titleVoiceOver, true);
}

}  // namespace dalawa
