// Every demo scene as a child meets it, in both languages: each text fits its box, laid out by the
// fonts that draw it (no line cut off at the bottom, no word running past the side), and no card or
// picture lies over a navigation button (Back, Home, Next), so the way out is always seen and reached.
// The canvas is letterboxed into windows of 16:9 and 4:3, where fonts are drawn at the window's
// pixel size: each text is laid out as each of them lays it out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../app/DemoScenes.h"
#include "activities/drag/DragItemHandler.h"
#include "navigation/NavigationManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/sdl/SdlText.h"

namespace dalawa::sdltest {
namespace {

using sdl::detail::FontBook;
using sdl::detail::HAlign;
using sdl::detail::TextBox;

// The font the program draws with: the pack's, else the first of the program's own choices there is.
std::string defaultFont(const rt::Engine& engine) {
    if (const rt::ContentPack* pack = engine.content())
        if (const rt::Font* f = pack->defaultFont()) return f->path;
    for (const char* p : {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

// Windows of both shapes the app meets: phones and laptops (16:9), tablets (4:3).
struct Window {
    const char* name;
    float width, height;
};
constexpr Window kWindows[] = {{"1920x1080", 1920, 1080}, {"1280x720", 1280, 720}, {"1024x768", 1024, 768}, {"800x600", 800, 600}};

// 0 upper, 1 middle, 2 lower.
int vertical(rt::TextAlign a) {
    switch (a) {
    case rt::TextAlign::UpperLeft:
    case rt::TextAlign::UpperCenter:
    case rt::TextAlign::UpperRight: return 0;
    case rt::TextAlign::LowerLeft:
    case rt::TextAlign::LowerCenter:
    case rt::TextAlign::LowerRight: return 2;
    default: return 1;
    }
}

// A rectangle's extent in world units.
struct Bounds {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};
Bounds boundsOf(const rt::GameObject& o) {
    rt::Vec2 c[4];
    o.rectTransform()->worldCorners(c);
    Bounds b;
    for (const rt::Vec2& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

bool ancestorOf(const rt::GameObject& a, const rt::GameObject& b) {
    for (const rt::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

TEST(DemoScenes, TextsFitTheirBoxesAndNothingCoversTheWayOut) {
    std::unique_ptr<FontBook> fonts;
    dalawa::testing::forEachDemoScene({0, 1}, [&](const rt::SceneEntry&, rt::Engine& engine, int) {
        if (!fonts) fonts = std::make_unique<FontBook>(defaultFont(engine));
        for (const rt::DrawItem& item : rt::buildDrawList(engine).items) {
            if (item.kind != rt::DrawItem::Kind::Text || item.text.text.empty()) continue;
            const rt::DrawText& t = item.text;
            const float w = std::hypot(t.corners[1].x - t.corners[0].x, t.corners[1].y - t.corners[0].y);
            const float h = std::hypot(t.corners[3].x - t.corners[0].x, t.corners[3].y - t.corners[0].y);
            // Laid out as the window lays it out: fonts at the window's pixel size, so the lines break
            // a little differently in each window.
            for (const Window& win : kWindows) {
                const float scale = std::min(win.width / rt::kCanvasWidth, win.height / rt::kCanvasHeight);
                const int pixels = static_cast<int>(std::lround(t.fontSize * scale));
                if (pixels < 1) continue;
                std::string used;
                TTF_Font* font = fonts->get(t.font ? t.font->path : std::string(), pixels, used);
                ASSERT_TRUE(font) << "no font for \"" << t.text << "\"";
                const int boxW = std::max(1, static_cast<int>(std::floor(w * scale + 0.01f)));
                const int boxH = std::max(1, static_cast<int>(std::floor(h * scale + 0.01f)));
                // Laid out with room for every line, and in the label's box, which drops the lines below it
                // (a single line taller than its box is drawn whole: that is only the font's spacing).
                TextBox all;
                all.wrapWidth = t.wrap ? boxW : 0;
                TextBox inBox = all;
                inBox.maxHeight = boxH;
                const auto runs = sdl::detail::parseRichText(t.text, t.color);
                SDL_Surface* s = sdl::detail::renderTextBlock(font, runs, all, sdl::detail::horizontal(t.align));
                SDL_Surface* shown = sdl::detail::renderTextBlock(font, runs, inBox, sdl::detail::horizontal(t.align));
                if (!s || !shown) {
                    SDL_FreeSurface(s);
                    SDL_FreeSurface(shown);
                    continue;
                }
                // A few pixels of the last line's spacing may go; a whole line may not.
                EXPECT_GE(shown->h + 4, s->h) << "\"" << t.text << "\" loses lines: it needs " << s->h << " px, its box shows "
                                              << shown->h << " px, in a " << win.name << " window";
                EXPECT_LE(s->w, boxW + 1) << "\"" << t.text << "\" runs " << s->w - boxW << " px past its " << boxW
                                           << " px box in a " << win.name << " window";
                SDL_FreeSurface(shown);
                // Where the lines are drawn, in canvas pixels: they must stay on the canvas (and inside
                // a mask that cuts the label).
                const float blockH = std::min(static_cast<float>(s->h) / scale, std::max(h, static_cast<float>(s->h) / scale));
                const float top = t.corners[0].y + (vertical(t.align) == 0   ? 0
                                                    : vertical(t.align) == 1 ? (h - blockH) / 2
                                                                             : h - blockH);
                const float bottom = top + blockH;
                const float ceiling = item.clip.on ? item.clip.top : 0;
                const float floor = item.clip.on ? item.clip.bottom : rt::kCanvasHeight;
                EXPECT_TRUE(top >= ceiling - 1 && bottom <= floor + 1)
                    << "\"" << t.text << "\" is drawn from y " << top << " to " << bottom << ", past the "
                    << (item.clip.on ? "mask" : "canvas") << " (" << ceiling << " to " << floor << ") in a " << win.name
                    << " window";
                SDL_FreeSurface(s);
            }
        }
        // A navigation button that can be pressed is the topmost thing at its centre.
        for (const NavigationManager* nav : engine.findAllOfType<NavigationManager>()) {
            const rt::GameObject& o = nav->gameObject();
            const rt::Button* b = o.getComponent<rt::Button>();
            if (!o.activeInHierarchy() || !b || !b->isActiveAndEnabled() || !b->isInteractable()) continue;
            const std::string& tag = o.tag();
            if (tag != "Back" && tag != "HomeButton" && tag != "NextButton" && tag != "BackSelection" && tag != "SubSelectionBack")
                continue;
            const rt::GameObject* hit = engine.events().raycast(rt::screenCentre(o));
            EXPECT_TRUE(hit && (hit == &o || ancestorOf(o, *hit)))
                << o.path() << " is covered by " << (hit ? hit->path() : std::string("nothing"));
            // A card the child drags never starts on a way out: a press on it would take the card.
            const Bounds nb = boundsOf(o);
            engine.forEachObject([&](rt::GameObject& c) {
                if (!c.activeInHierarchy() || !c.rectTransform()) return;
                bool card = false;
                for (const auto& k : c.components()) card = card || dynamic_cast<const DragItemHandler*>(k.get());
                if (!card) return;
                const Bounds cb = boundsOf(c);
                const float w = std::min(nb.right, cb.right) - std::max(nb.left, cb.left);
                const float h = std::min(nb.top, cb.top) - std::max(nb.bottom, cb.bottom);
                EXPECT_FALSE(w > 0.005f && h > 0.005f)
                    << c.path() << " lies over " << o.path() << " by " << w * 100 << " x " << h * 100;
            });
        }
    }, true);
}

}  // namespace
}  // namespace dalawa::sdltest
