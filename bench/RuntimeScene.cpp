/*
 * Builds the benchmark screen as engine objects from the same places, texts and pictures that
 * BareScene uses, so both sides draw equal content. The constructor creates everything once; the
 * caller then steps the engine and presents it, calling shift before a step to make the frame
 * differ. Images hold raw pointers to sprites owned by sprites_, which is declared before engine_
 * and so outlives it.
 */
#include "RuntimeScene.h"

#include "BenchScene.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace dalawa::bench {

namespace {

// Places a rectangle by its top-left corner in canvas pixels.
void place(rt::GameObject& o, const Place& p) {
    rt::RectTransform* r = o.rectTransform();
    r->anchorMin = {0, 1};
    r->anchorMax = {0, 1};
    r->pivot = {0, 1};
    // Canvas y grows downwards but anchored y grows upwards from the top-left anchor: picture 11
    // at (208, 200) gets (208, -200).
    r->anchoredPosition = {p.x, -p.y};
    r->sizeDelta = {p.w, p.h};
}

}  // namespace

RuntimeScene::RuntimeScene(const std::string& pictureDir) {
    for (int i = 0; i < kPictureFiles; ++i)
        sprites_.push_back(std::make_unique<rt::Sprite>(rt::Sprite{"picture" + std::to_string(i), pictureFile(pictureDir, i), 256, 256}));
    rt::GameObject& camera = engine_.createObject("Main Camera");
    // Matches the bare scene's background rectangle, 0xFAF5E6.
    camera.addComponent<rt::Camera>().backgroundColor = {250 / 255.0f, 245 / 255.0f, 230 / 255.0f, 1};
    rt::GameObject& canvas = engine_.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    for (int i = 0; i < kPictures; ++i) {
        rt::GameObject& o = engine_.createObject("Picture" + std::to_string(i), &canvas.transform(), true);
        place(o, picturePlace(i));
        o.addComponent<rt::Image>().sprite = sprites_[static_cast<std::size_t>(pictureOf(i))].get();
        if (i == 0) {
            first_ = o.rectTransform();
            firstX_ = first_->anchoredPosition.x;
        }
    }
    for (int i = 0; i < kLabels; ++i) {
        rt::GameObject& o = engine_.createObject("Label" + std::to_string(i), &canvas.transform(), true);
        place(o, labelPlace(i));
        rt::Text& t = o.addComponent<rt::Text>();
        t.setText(labelText(i));
        t.fontSize = kLabelSize;
        t.alignment = rt::TextAlign::MiddleCenter;
        t.color = {20 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1};
    }
}

// Offsets from the saved start, so calls do not add up: shift(1) puts picture 0 at x = 17, and
// shift(0) returns it to 16.
void RuntimeScene::shift(float shift) {
    if (first_) first_->anchoredPosition.x = firstX_ + shift;
}

}  // namespace dalawa::bench
