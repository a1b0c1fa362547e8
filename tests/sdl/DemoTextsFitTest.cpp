// Every demo scene as a child meets it, in both languages: each text fits its box, laid out by the
// fonts that draw it (no line cut off at the bottom, no word running past the side), and no card or
// picture lies over a navigation button (Back, Home, Next), so the way out is always seen and reached.
// The canvas is letterboxed into windows of 16:9 and 4:3, where fonts are drawn at the window's
// pixel size: each text is laid out as each of them lays it out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../app/DemoScenes.h"
#include "activities/drag/DragItemHandler.h"
#include "core/ScriptableFlow.h"
#include "core/SelectionCard.h"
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

// A text laid out as a window lays it out: the font at the window's pixel size, wrapped at its box's
// width. needed is the height of every line, shown what the box shows of them (it drops the lines
// below its bottom; a single line taller than its box is drawn whole, that is only the font's
// spacing), width the widest line, all in window pixels.
struct Laid {
    int needed = 0, shown = 0, width = 0, boxWidth = 0;
    bool drawn = false;
};
Laid layOut(FontBook& fonts, const rt::Font* f, const std::string& text, rt::Color color, float fontSize, float w, float h,
            bool wrap, rt::TextAlign align, const Window& win) {
    Laid out;
    const float scale = std::min(win.width / rt::kCanvasWidth, win.height / rt::kCanvasHeight);
    const int pixels = static_cast<int>(std::lround(fontSize * scale));
    if (pixels < 1) return out;
    std::string used;
    TTF_Font* font = fonts.get(f ? f->path : std::string(), pixels, used);
    EXPECT_TRUE(font) << "no font for \"" << text << "\"";
    if (!font) return out;
    out.boxWidth = std::max(1, static_cast<int>(std::floor(w * scale + 0.01f)));
    const int boxH = std::max(1, static_cast<int>(std::floor(h * scale + 0.01f)));
    TextBox all;
    all.wrapWidth = wrap ? out.boxWidth : 0;
    TextBox inBox = all;
    inBox.maxHeight = boxH;
    const auto runs = sdl::detail::parseRichText(text, color);
    SDL_Surface* s = sdl::detail::renderTextBlock(font, runs, all, sdl::detail::horizontal(align));
    SDL_Surface* shown = sdl::detail::renderTextBlock(font, runs, inBox, sdl::detail::horizontal(align));
    if (s && shown) {
        out = {s->h, shown->h, s->w, out.boxWidth, true};
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(shown);
    return out;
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
                const Laid laid = layOut(*fonts, t.font, t.text, t.color, t.fontSize, w, h, t.wrap, t.align, win);
                if (!laid.drawn) continue;
                // A few pixels of the last line's spacing may go; a whole line may not.
                EXPECT_GE(laid.shown + 4, laid.needed) << "\"" << t.text << "\" loses lines: it needs " << laid.needed
                                                       << " px, its box shows " << laid.shown << " px, in a " << win.name
                                                       << " window";
                EXPECT_LE(laid.width, laid.boxWidth + 1) << "\"" << t.text << "\" runs " << laid.width - laid.boxWidth
                                                         << " px past its " << laid.boxWidth << " px box in a " << win.name
                                                         << " window";
                // Where the lines are drawn, in canvas pixels: they must stay on the canvas (and inside
                // a mask that cuts the label).
                const float blockH = std::min(static_cast<float>(laid.needed) / scale,
                                              std::max(h, static_cast<float>(laid.needed) / scale));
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

// The lesson cards of every selection screen in both languages, as a grown-up reads them: one title
// size on every card, within the style guide's sizes for card titles and larger than the number; each
// title fits its box in every window; the picture, title, number and done mark lie clear of one
// another, and all but the done mark (centred on the corner) inside the card. Every lesson of the
// pack has its card on some screen.
TEST(DemoScenes, LessonCardsShareOneTitleSizeThatFits) {
    std::unique_ptr<FontBook> fonts;
    std::set<float> titleSizes;
    std::set<std::string> lessonsShown, lessonsOfPack;
    dalawa::testing::forEachDemoScene({0, 1}, [&](const rt::SceneEntry&, rt::Engine& engine, int) {
        if (!fonts) fonts = std::make_unique<FontBook>(defaultFont(engine));
        for (const std::string& id : engine.content()->recordIds())
            if (engine.content()->record<ScriptableFlow>(id)) lessonsOfPack.insert(id);
        for (const SelectionCard* card : engine.findAllOfType<SelectionCard>()) {
            const rt::GameObject& o = card->gameObject();
            if (!o.activeInHierarchy()) continue;
            SCOPED_TRACE(o.path());
            if (card->flowData) lessonsShown.insert(card->flowData->id);
            auto part = [&](const char* name) { return engine.findByPath(o.path() + "/" + name); };
            const rt::GameObject* titleObject = card->titleText ? &card->titleText->gameObject() : part("Title");
            const rt::Text* title = titleObject ? titleObject->getComponent<rt::Text>() : nullptr;
            ASSERT_TRUE(title) << "a card without a title";
            titleSizes.insert(title->fontSize);
            EXPECT_TRUE(title->fontSize >= 30 && title->fontSize <= 44) << "title size " << title->fontSize;
            if (const rt::GameObject* number = part("Number")) {
                EXPECT_GT(title->fontSize, number->getComponent<rt::Text>()->fontSize) << "the number is as large as the title";
            }

            const Bounds cb = boundsOf(o);
            std::vector<std::pair<std::string, Bounds>> parts;
            for (const char* name : {"Picture", "Title", "Number", "Done"})
                if (const rt::GameObject* p = part(name)) parts.emplace_back(name, boundsOf(*p));
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Bounds& a = parts[i].second;
                if (parts[i].first != "Done") {
                    EXPECT_TRUE(a.left >= cb.left - 0.005f && a.right <= cb.right + 0.005f && a.bottom >= cb.bottom - 0.005f &&
                                a.top <= cb.top + 0.005f)
                        << parts[i].first << " reaches out of the card";
                }
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    const Bounds& b = parts[j].second;
                    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
                    const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
                    EXPECT_FALSE(w > 0.005f && h > 0.005f) << parts[i].first << " lies over " << parts[j].first;
                }
            }

            const rt::Vec2 box = titleObject->rectTransform()->size();
            for (const Window& win : kWindows) {
                const Laid laid =
                    layOut(*fonts, title->font, title->text(), title->color, title->fontSize, box.x, box.y, title->wrap,
                           title->alignment, win);
                EXPECT_TRUE(laid.drawn) << "\"" << title->text() << "\" is not drawn";
                EXPECT_GE(laid.shown + 4, laid.needed) << "\"" << title->text() << "\" loses lines in a " << win.name << " window";
                EXPECT_LE(laid.width, laid.boxWidth + 1) << "\"" << title->text() << "\" runs past its box in a " << win.name
                                                         << " window";
            }
        }
    });
    std::ostringstream sizes;
    for (float s : titleSizes) sizes << s << " ";
    EXPECT_EQ(titleSizes.size(), 1u) << "card titles of sizes " << sizes.str();
    EXPECT_EQ(lessonsShown, lessonsOfPack);
}

}  // namespace
}  // namespace dalawa::sdltest
