// Drawing a DrawList with the SDL backend's painter, through the offscreen software renderer
// (needs no display): pictures, text and lines, and what happens with missing files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlText.h"
#include "SdlTestSupport.h"

using namespace dalawa;
using namespace dalawa::sdltest;

namespace {

constexpr Rgb kGrey{40, 40, 40};
// The same grey as kGrey in the 0..1 scale that draw lists use. As the default background it
// differs from the colours the tests draw, so a pixel that reads grey was left untouched.
constexpr rt::Color kGreyColor{40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1};
constexpr Rgb kWhite{255, 255, 255};

// Each test describes items, has canvas_ paint them into a picture file and checks single pixels
// or the extent of the ink in what is read back. The expected colours are worked out from the
// coordinates given to the items.
class SdlDraw : public ::testing::Test {
protected:
    // Goes through a real PNG file, so drawing, saving and reading are all checked on the way.
    // Failures are EXPECTs: the caller still gets px back and carries on with its own checks.
    // Pixel coordinates in the tests rely on the 1920 x 1080 size checked here.
    sdl::Pixels render(const std::vector<rt::DrawItem>& items, rt::Color clear = kGreyColor) {
        rt::DrawList list;
        list.clear = clear;
        list.items = items;
        // The counter gives every shot of a test its own file (shot1.png, shot2.png), so a test
        // can render several times without reading an earlier picture.
        const std::string file = (dir_ / ("shot" + std::to_string(++shots_) + ".png")).string();
        std::string error;
        EXPECT_TRUE(canvas_.render(list, file, error)) << error;
        sdl::Pixels px;
        EXPECT_TRUE(sdl::readPicture(file, px, error)) << error;
        EXPECT_EQ(px.width, 1920);
        EXPECT_EQ(px.height, 1080);
        return px;
    }
    // Text is drawn on white because the tests measure it with inkBox against kWhite; on another
    // background the whole picture would count as ink.
    sdl::Pixels renderText(const rt::DrawItem& item) { return render({item}, rt::Color::white()); }

    fs::path dir_ = tempDir();
    int shots_ = 0;
    // One canvas serves all renders of a test. The tests on caching and on errors logged once
    // depend on this, as they draw the same thing repeatedly through it.
    sdl::OffscreenCanvas canvas_{""};
};

TEST_F(SdlDraw, PngAndJpegPicturesFillTheirQuad) {
    for (const char* name : {"halves.png", "halves.jpg"}) {
        SCOPED_TRACE(name);
        const rt::Sprite sprite{name, fixture(name), 64, 32};
        // The quad covers 100..500 by 100..300, so the picture's red and blue halves meet at x =
        // 300. The samples lie 150 pixels to either side of that, and the wide tolerance of 30
        // leaves room for JPEG's lossy colours.
        const sdl::Pixels px = render({quadItem(100, 100, 400, 200, rt::Color::white(), &sprite)});
        EXPECT_TRUE(near(px.at(150, 200), {255, 0, 0}, 30)) << show(px.at(150, 200));
        EXPECT_TRUE(near(px.at(450, 200), {0, 0, 255}, 30)) << show(px.at(450, 200));
        EXPECT_TRUE(near(px.at(50, 50), kGrey)) << show(px.at(50, 50));
        EXPECT_TRUE(near(px.at(550, 200), kGrey)) << show(px.at(550, 200));
    }
}

TEST_F(SdlDraw, NineSlicePiecesKeepThePicturesFrameThinWhenStretched) {
    // A 30 x 30 picture: a red frame 10 pixels wide around a blue middle.
    const rt::Sprite sprite{"framed", fixture("framed.png"), 30, 30};
    // Covers 100..700 by 100..280, which is 20 times the picture's width and 6 times its height.
    const rt::DrawItem whole = quadItem(100, 100, 600, 180, rt::Color::white(), &sprite);
    std::vector<rt::DrawItem> items;
    // Every piece copies the whole item, to keep its picture and colour, and replaces the quad
    // with its own part. The four borders of 10 are in picture pixels, and the scale of 1 keeps
    // them 10 pixels wide on screen.
    for (const rt::DrawQuad& q : rt::nineSlice(whole.quad, {10, 10, 10, 10}, 1)) {
        rt::DrawItem piece = whole;
        piece.quad = q;
        items.push_back(piece);
    }
    const sdl::Pixels px = render(items);
    // One point inside each side of the frame: (104, 104) in the top left corner, (695, 275) in
    // the bottom right one, where the frame covers 690..700 by 270..280, then the top and left
    // edges.
    for (auto [x, y] : {std::pair{104, 104}, {695, 275}, {400, 104}, {104, 190}}) {
        EXPECT_TRUE(near(px.at(x, y), {255, 0, 0}, 40)) << x << "," << y << show(px.at(x, y));
    }
    // Stretched whole, the frame would be 200 pixels wide on the left; sliced it stays 10.
    for (auto [x, y] : {std::pair{130, 190}, {400, 190}, {670, 190}}) {
        EXPECT_TRUE(near(px.at(x, y), {0, 0, 255}, 40)) << x << "," << y << show(px.at(x, y));
    }
    // The counter-check: drawn as one quad, the frame's 10 pixels become 200 and cover x =
    // 100..300, so the point at 130 that was blue above is red here.
    const sdl::Pixels stretched = render({whole});
    EXPECT_TRUE(near(stretched.at(130, 190), {255, 0, 0}, 40)) << show(stretched.at(130, 190));
}

TEST_F(SdlDraw, RotatedQuadTurnsThePicture) {
    // The picture turned a quarter clockwise: its left (red) half is now on top.
    const rt::Sprite sprite{"halves", fixture("halves.png"), 64, 32};
    // The empty rectangle is a placeholder, as all four corners are set below. They run from the
    // picture's top left through top right and bottom right to bottom left, so a clockwise quarter
    // turn puts the first one at the top right of the screen.
    rt::DrawItem item = quadItem(0, 0, 0, 0, rt::Color::white(), &sprite);
    item.quad.corners[0] = {700, 100};
    item.quad.corners[1] = {700, 500};
    item.quad.corners[2] = {500, 500};
    item.quad.corners[3] = {500, 100};
    const sdl::Pixels px = render({item});
    EXPECT_TRUE(near(px.at(600, 150), {255, 0, 0})) << show(px.at(600, 150));
    EXPECT_TRUE(near(px.at(600, 450), {0, 0, 255})) << show(px.at(600, 450));
    // Unturned, a 400 x 200 quad around the same centre (600, 300) would reach from x = 400 to 800
    // and cover this point; turned, it starts at x = 500.
    EXPECT_TRUE(near(px.at(450, 300), kGrey)) << show(px.at(450, 300));
}

TEST_F(SdlDraw, PreserveAspectFitsThePictureInsideItsQuad) {
    const rt::Sprite sprite{"halves", fixture("halves.png"), 64, 32};
    // The scale is the smaller of 400 / 64 and 400 / 32, which is 6.25, so the picture becomes 400
    // x 200 and fills y = 200..400 of the quad's 100..500.
    const sdl::Pixels fitted = render({quadItem(100, 100, 400, 400, rt::Color::white(), &sprite, true)});
    // A 2:1 picture in a square: a band through the middle, the quad's background above and below.
    EXPECT_TRUE(near(fitted.at(300, 150), kGrey)) << show(fitted.at(300, 150));
    EXPECT_TRUE(near(fitted.at(300, 450), kGrey)) << show(fitted.at(300, 450));
    EXPECT_TRUE(near(fitted.at(150, 300), {255, 0, 0})) << show(fitted.at(150, 300));
    EXPECT_TRUE(near(fitted.at(450, 300), {0, 0, 255})) << show(fitted.at(450, 300));
    // Without the flag the picture fills the square, so a point above the former band is now red.
    const sdl::Pixels stretched = render({quadItem(100, 100, 400, 400, rt::Color::white(), &sprite, false)});
    EXPECT_TRUE(near(stretched.at(150, 150), {255, 0, 0})) << show(stretched.at(150, 150));
}

TEST_F(SdlDraw, ColourAndAlphaTintPicturesAndRectangles) {
    const rt::Sprite white{"white", fixture("white.png"), 8, 8};
    // On black, white tinted red at half alpha gives 255 * 0.5, about 128. The green and blue
    // rectangles have no sprite and overlap at x = 500..600: there the blue adds half of itself
    // and leaves half of the green, while at 650 it lies over black alone.
    const sdl::Pixels px = render({quadItem(100, 100, 200, 200, {1, 0, 0, 0.5f}, &white),
                                   quadItem(400, 100, 200, 200, {0, 1, 0, 1}),
                                   quadItem(500, 100, 200, 200, {0, 0, 1, 0.5f})},
                                  rt::Color::black());
    EXPECT_TRUE(near(px.at(200, 200), {128, 0, 0}, 6)) << show(px.at(200, 200));
    EXPECT_TRUE(near(px.at(450, 200), {0, 255, 0}, 6)) << show(px.at(450, 200));
    // Later items draw over earlier ones, blended by their alpha.
    EXPECT_TRUE(near(px.at(550, 200), {0, 128, 128}, 6)) << show(px.at(550, 200));
    EXPECT_TRUE(near(px.at(650, 200), {0, 0, 128}, 6)) << show(px.at(650, 200));
}

// A background over the whole canvas starts the drawing: in a window of the canvas's shape and in a
// letterboxed one, the canvas shows its colour, what was drawn before it does not show, what comes
// after does, and the letterbox's bars stay black.
TEST_F(SdlDraw, TheBackgroundFillsTheCanvasAndHidesWhatIsBeneathIt) {
    const std::vector<rt::DrawItem> items{quadItem(100, 100, 200, 200, {1, 0, 0, 1}),
                                          quadItem(-10, -10, 1940, 1100, {0, 1, 0, 1}),
                                          quadItem(400, 100, 200, 200, {0, 0, 1, 0.5f})};
    const sdl::Pixels full = render(items);
    EXPECT_TRUE(near(full.at(200, 200), {0, 255, 0}, 2)) << show(full.at(200, 200));
    EXPECT_TRUE(near(full.at(1900, 1070), {0, 255, 0}, 2)) << show(full.at(1900, 1070));
    EXPECT_TRUE(near(full.at(500, 200), {0, 128, 128}, 6)) << show(full.at(500, 200));

    rt::DrawList list;
    list.clear = kGreyColor;
    list.items = items;
    const std::string file = (dir_ / "letterboxed.png").string();
    std::string error;
    ASSERT_TRUE(canvas_.render(list, file, error, 1920, 1440)) << error;  // bars of 180 above and below
    sdl::Pixels boxed;
    ASSERT_TRUE(sdl::readPicture(file, boxed, error)) << error;
    EXPECT_TRUE(near(boxed.at(960, 90), {0, 0, 0}, 2)) << show(boxed.at(960, 90));
    EXPECT_TRUE(near(boxed.at(960, 1350), {0, 0, 0}, 2)) << show(boxed.at(960, 1350));
    EXPECT_TRUE(near(boxed.at(200, 380), {0, 255, 0}, 2)) << show(boxed.at(200, 380));
    EXPECT_TRUE(near(boxed.at(500, 380), {0, 128, 128}, 6)) << show(boxed.at(500, 380));
}

TEST_F(SdlDraw, MissingPictureIsLoggedOnceAndDrawnAsAMagentaBox) {
    rt::LogCapture log;
    const rt::Sprite missing{"gone", (dir_ / "gone.png").string(), 10, 10};
    const rt::Sprite noFile{"made", "", 10, 10};
    sdl::Pixels px;
    // The second round draws the same two sprites again, which is what shows that an error is not
    // repeated each frame.
    for (int i = 0; i < 2; ++i)
        px = render({quadItem(100, 100, 200, 200, rt::Color::white(), &missing),
                     quadItem(400, 100, 200, 200, rt::Color::white(), &noFile)});
    EXPECT_TRUE(near(px.at(200, 200), {255, 0, 255})) << show(px.at(200, 200));
    EXPECT_TRUE(near(px.at(500, 200), {255, 0, 255})) << show(px.at(500, 200));
    // Four failed draws, two sprites in two rounds, but one error for each sprite.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.containsError("gone.png"));
    EXPECT_TRUE(log.containsError("made"));
}

TEST_F(SdlDraw, TextShowsTheTildeAndTheColouredDigit) {
    const auto label = [](const std::string& s) { return textItem(s, 100, 100, 1200, 300, 120); };
    // The two labels differ in ñ against n alone, so any difference between the pictures comes
    // from the tilde.
    const sdl::Pixels marked = renderText(label("Niño <color=#05A461>3</color>/5"));
    const sdl::Pixels plainN = renderText(label("Nino <color=#05A461>3</color>/5"));
    EXPECT_NE(marked.rgba, plainN.rgba) << "the tilde of ñ is not drawn";

    // Green pixels only between the word and "/5", none without the tag.
    const Box word = inkBox(renderText(label("Niño")), kWhite);
    // The digit's ink must lie between the right edge of "Niño" and that of "Niño 3". Both are
    // measured on text without a tag, so this also expects the tag to take up no room in the line.
    const Box withDigit = inkBox(renderText(label("Niño 3")), kWhite);
    ASSERT_FALSE(word.empty());
    ASSERT_GT(withDigit.right, word.right);
    int green = 0, strayGreen = 0;
    const sdl::Pixels untagged = renderText(label("Niño 3/5"));
    for (int y = 0; y < marked.height; ++y)
        for (int x = 0; x < marked.width; ++x) {
            const auto p = marked.at(x, y);
            // The tag's colour is (5, 164, 97): green is above 120, red below 60, and green leads
            // blue by 67. Edge pixels blended with the white background gain red and soon drop
            // out, so the count holds mostly solid ink.
            if (p[1] > 120 && p[0] < 60 && p[1] - p[2] > 30) {
                ++green;
                if (x <= word.right || x > withDigit.right) ++strayGreen;
            }
            const auto q = untagged.at(x, y);
            if (q[1] > 120 && q[0] < 60 && q[1] - q[2] > 30) ++strayGreen;
        }
    // Without a minimum, a digit that was not drawn at all would pass the check for stray green.
    EXPECT_GT(green, 200);
    EXPECT_EQ(strayGreen, 0);
}

TEST_F(SdlDraw, PlainTextShowsItsTagsAsTheyWereTyped) {
    auto label = [](const std::string& s, bool plain) {
        auto item = textItem(s, 100, 100, 1600, 300, 120);
        item.text.plain = plain;
        return item;
    };
    const std::string typed = "<color=#FFFFFF>Ana";
    const Box rich = inkBox(renderText(label(typed, false)), kWhite);
    const Box plain = inkBox(renderText(label(typed, true)), kWhite);
    ASSERT_FALSE(plain.empty()) << "the typed name is drawn, tags and all";
    EXPECT_TRUE(rich.empty()) << "read as markup, the name is white on white";
}

// A typed name is measured as it is drawn: its tags take room, so a name that shrinks to fit its box
// is never drawn wider than the box.
TEST(SdlTextMeasure, PlainTextIsMeasuredWithItsTags) {
    sdl::installOffscreenRenderer("");
    const std::string typed = "<color=#FFFFFF>Ana";
    const float markup = rt::measureText(typed, nullptr, 40);
    const float plain = rt::measureText(typed, nullptr, 40, true);
    EXPECT_FLOAT_EQ(markup, rt::measureText("Ana", nullptr, 40));
    EXPECT_GT(plain, 3 * markup);
    EXPECT_LE(rt::measureText(typed, nullptr, rt::fittingFontSize(typed, nullptr, 40, markup * 1.5f, true), true),
              markup * 1.5f);
    rt::setTextMeasurer({});
    rt::setOffscreenRenderer({});
}

// An alignment with the column and row of the rectangle where its text is expected.
struct AlignCase {
    rt::TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

TEST_F(SdlDraw, TextTakesEachOfTheNineAlignmentsInItsRectangle) {
    using A = rt::TextAlign;
    const AlignCase cases[] = {{A::UpperLeft, 0, 0},   {A::UpperCenter, 1, 0}, {A::UpperRight, 2, 0},
                               {A::MiddleLeft, 0, 1},  {A::MiddleCenter, 1, 1}, {A::MiddleRight, 2, 1},
                               {A::LowerLeft, 0, 2},   {A::LowerCenter, 1, 2}, {A::LowerRight, 2, 2}};
    // The rectangle is much larger than the two letters, so the expected places lie far apart: the
    // rows are centred on y = 260, 500 and 740, and a tolerance of 45 cannot mistake one for
    // another.
    const float x = 400, y = 200, w = 900, h = 600;
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const Box b = inkBox(renderText(textItem("Hi", x, y, w, h, 100, c.align)), kWhite);
        ASSERT_FALSE(b.empty());
        // One pixel of slack on each side allows for rounding and soft glyph edges.
        EXPECT_GE(b.left, x - 1);
        EXPECT_LE(b.right, x + w + 1);
        EXPECT_GE(b.top, y - 1);
        EXPECT_LE(b.bottom, y + h + 1);
        const float cx = (b.left + b.right) / 2.0f, cy = (b.top + b.bottom) / 2.0f;
        // At the left and right the expected centre is half the ink's own width from the edge,
        // which amounts to asking that the ink start or end within 25 pixels of it. In the middle
        // column it is 400 + 450 = 850.
        const float wantX = c.column == 0 ? x + b.width() / 2.0f : c.column == 1 ? x + w / 2 : x + w - b.width() / 2.0f;
        // Vertically a line has empty space above and below its letters, so the ink does not touch
        // the edge. The centre is taken as 60 pixels in for a font size of 100, with the wider
        // tolerance of 45.
        const float wantY = c.row == 0 ? y + 60 : c.row == 1 ? y + h / 2 : y + h - 60;
        EXPECT_NEAR(cx, wantX, 25);
        EXPECT_NEAR(cy, wantY, 45);
    }
}

TEST_F(SdlDraw, TextWrapsInsideItsRectangleAndKeepsBreaksAndTabs) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    const Box wrapped = inkBox(renderText(textItem(sentence, 100, 100, 500, 800, 60, rt::TextAlign::UpperLeft, true)), kWhite);
    const Box oneLine = inkBox(renderText(textItem(sentence, 100, 100, 500, 800, 60, rt::TextAlign::UpperLeft, false)), kWhite);
    // The rectangle ends at 100 + 500 = 600. A height above 180 at font size 60 means the sentence
    // has been broken over several lines.
    EXPECT_LE(wrapped.right, 600);
    EXPECT_GT(wrapped.height(), 3 * 60);
    // Unwrapped, the line runs to the rectangle's edge and is cut there.
    EXPECT_GT(oneLine.right, 580);
    EXPECT_LE(oneLine.right, 600);
    EXPECT_LT(oneLine.height(), 90);

    // A word wider than the rectangle breaks between its letters instead of running out.
    const Box longWord = inkBox(renderText(textItem("Pagpapahalaga", 100, 100, 200, 800, 60)), kWhite);
    // The right edge is 100 + 200 = 300, and more than 120 pixels of height shows that the rest of
    // the word went to further lines instead of being cut off.
    EXPECT_LE(longWord.right, 300);
    EXPECT_GT(longWord.height(), 2 * 60);

    const Box twoLines = inkBox(renderText(textItem("ab\ncd", 100, 100, 1500, 800, 60)), kWhite);
    const Box sameLine = inkBox(renderText(textItem("ab cd", 100, 100, 1500, 800, 60)), kWhite);
    // The second line adds at least 40 pixels; a break treated as a space would give equal
    // heights.
    EXPECT_GT(twoLines.height(), sameLine.height() + 40);

    const Box tabbed = inkBox(renderText(textItem("ab\tcd", 100, 100, 1500, 800, 60)), kWhite);
    // Against the same letters with a space, the tab must be clearly wider, while the height stays
    // that of one line.
    EXPECT_GT(tabbed.width(), sameLine.width() + 20);
    EXPECT_LT(tabbed.height(), sameLine.height() + 5);
}

// One font open per file, at the size last asked for: each size gets its own metrics back, and
// finding the file alone leaves the size as it was.
TEST(SdlFontBook, KeepsOneFontPerFileAtTheSizeAskedFor) {
    sdl::detail::FontBook fonts("");
    std::string used;
    TTF_Font* small = fonts.get("", 20, used);
    ASSERT_TRUE(small);
    const int smallSkip = TTF_FontLineSkip(small);
    TTF_Font* large = fonts.get("", 60, used);
    EXPECT_EQ(large, small);
    const int largeSkip = TTF_FontLineSkip(large);
    EXPECT_GT(largeSkip, 2 * smallSkip);
    EXPECT_EQ(fonts.resolve(""), used);
    EXPECT_EQ(TTF_FontLineSkip(large), largeSkip);
    EXPECT_EQ(TTF_FontLineSkip(fonts.get("", 20, used)), smallSkip);
    int width20 = 0, width60 = 0;
    TTF_SizeUTF8(fonts.get(used, 20, used), "salita", &width20, nullptr);
    TTF_SizeUTF8(fonts.get(used, 60, used), "salita", &width60, nullptr);
    EXPECT_NEAR(width60, 3 * width20, width20 / 4);
}

// Text longer than its rectangle: the block never outgrows the box, whatever the text.
TEST(SdlTextBlock, StaysInsideItsBoxHoweverLongTheText) {
    // Uses the text renderer directly, without a canvas, so the size of the surface itself can be
    // checked and not just what remains after clipping.
    sdl::detail::FontBook fonts("");
    std::string used;
    TTF_Font* font = fonts.get("", 100, used);
    ASSERT_TRUE(font);
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "salita ";
    const std::string oneWord(20000, 'm');
    // Four kinds of long text, each in a single run: many short words, one word without a place to
    // break, thousands of empty lines before a letter, and a huge stretch of blanks before a word.
    const std::vector<sdl::detail::TextRun> runsOf[] = {{{words}}, {{oneWord}}, {{std::string(3000, '\n') + "x"}},
                                                        {{std::string(100000, ' ') + "\t\t" + oneWord}}};
    // The wrap width is passed apart from the box, so the limits have to hold as well when the
    // text is not wrapped to the box's width.
    struct Case {
        int wrap, maxWidth, maxHeight;
    };
    // Two boxes of ordinary size, then one a single pixel high and one of a single pixel, where
    // not even one line fits.
    for (const Case c : {Case{800, 800, 500}, Case{0, 800, 500}, Case{800, 800, 1}, Case{0, 1, 1}}) {
        for (const auto& runs : runsOf) {
            SCOPED_TRACE(std::to_string(c.wrap) + " " + std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight) +
                         " " + std::to_string(runs[0].text.size()));
            // The surface belongs to the caller, who frees it on each pass. Null is an accepted
            // result here, unlike in the last check of this test.
            SDL_Surface* s = sdl::detail::renderTextBlock(font, runs, {c.wrap, c.maxWidth, c.maxHeight}, sdl::detail::HAlign::Center);
            if (!s) continue;  // nothing visible in the box
            EXPECT_LE(s->w, c.maxWidth);
            // Lines below the box are dropped; the first line shows even in a box lower than it.
            EXPECT_LE(s->h, std::max(c.maxHeight, TTF_FontLineSkip(font)));
            SDL_FreeSurface(s);
        }
    }
    // The lines that fit are all there: four lines of 100 pixels fit a box of 500.
    SDL_Surface* s = sdl::detail::renderTextBlock(font, {{words}}, {800, 800, 500}, sdl::detail::HAlign::Left);
    ASSERT_TRUE(s);
    // The integer division drops the partial line, so the height is a whole number of lines. With
    // a line skip of 120, for example, 500 / 120 is 4 and the surface is 480 high.
    EXPECT_EQ(s->h, 500 / TTF_FontLineSkip(font) * TTF_FontLineSkip(font));
    SDL_FreeSurface(s);
}

TEST_F(SdlDraw, TextBeyondItsRectangleIsNotDrawnAndBrokenBytesShowAsAMark) {
    // Line breaks running below the label, at the size they run out with: only the first lines
    // show, inside the rectangle.
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "linya\n";
    const Box tall = inkBox(renderText(textItem(lines, 100, 100, 600, 400, 100)), kWhite);
    ASSERT_FALSE(tall.empty());
    // The rectangle ends at 100 + 400 = 500, while 200 lines at size 100 would run to many
    // thousands of pixels.
    EXPECT_LE(tall.bottom, 500);
    // The same across: 5000 letters without wrapping must stop at 100 + 600 = 700.
    const Box wide = inkBox(renderText(textItem(std::string(5000, 'W'), 100, 100, 600, 400, 100, rt::TextAlign::UpperLeft, false)), kWhite);
    ASSERT_FALSE(wide.empty());
    EXPECT_LE(wide.right, 700);

    // A rectangle or size that is not a number draws nothing and breaks nothing.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity and NaN are tried in the width, the height and the font size. The last item is
    // finite, but 1e30 is far beyond the range of an int, so converting it unchecked would be
    // undefined behaviour.
    for (rt::DrawItem item : {textItem("Hi", 0, 0, inf, 400), textItem("Hi", 0, 0, 600, nan), textItem("Hi", 0, 0, 600, 400, inf),
                              textItem("Hi", 0, 0, 600, 400, nan), textItem("Hi", 0, 0, 1e30f, 1e30f, 1e30f)}) {
        // Most of the check is in render(), which expects the drawing to succeed and the picture
        // to be readable afterwards.
        const sdl::Pixels px = renderText(item);
        EXPECT_EQ(px.width, 1920);
    }

    // Latin-1's ñ is not UTF-8: it is drawn as a replacement mark, where "Nio" has none.
    const Box broken = inkBox(renderText(textItem("Ni\xF1o", 100, 100, 1200, 300, 120)), kWhite);
    const Box plain = inkBox(renderText(textItem("Nio", 100, 100, 1200, 300, 120)), kWhite);
    EXPECT_GT(broken.width(), plain.width() + 30);
}

TEST_F(SdlDraw, MissingFontIsLoggedOnceAndTheFallbackDrawsTheText) {
    rt::LogCapture log;
    const rt::Font missing{"gone", (dir_ / "gone.ttf").string()};
    Box b;
    // Drawn twice, so that a lookup failing anew for each frame would show up as a second error.
    for (int i = 0; i < 2; ++i)
        b = inkBox(renderText(textItem("Mabuhay", 100, 100, 1200, 300, 80, rt::TextAlign::UpperLeft, true,
                                       rt::Color::black(), &missing)),
                   kWhite);
    EXPECT_FALSE(b.empty());
    // A minimum width tells drawn letters from a stray speck of ink.
    EXPECT_GT(b.width(), 150);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.containsError("gone.ttf"));
}

TEST_F(SdlDraw, TextIsCachedAcrossFramesAndOldLabelsAreDropped) {
    rt::DrawList list;
    list.items = {textItem("Isa", 100, 100, 500, 200), textItem("Dalawa", 100, 400, 500, 200)};
    std::string error;
    // Ten label draws in five frames, but two different texts, so two cache entries are expected
    // afterwards.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(canvas_.render(list, "", error)) << error;
    std::size_t pictures = 0, texts = 0;
    canvas_.cacheSizes(pictures, texts);
    EXPECT_EQ(texts, 2u);

    // A counter that changes every frame leaves a bounded cache behind.
    for (int i = 0; i < 400; ++i) {
        // Every pass makes a text not seen before; without eviction the cache would end with 400
        // entries or more.
        list.items = {textItem(std::to_string(i), 100, 100, 500, 200)};
        ASSERT_TRUE(canvas_.render(list, "", error)) << error;
    }
    canvas_.cacheSizes(pictures, texts);
    // The bound is loose on purpose of the test's scope: it asks that old labels go, not after how
    // many frames. The lower bound expects the label drawn last to be still there.
    EXPECT_LT(texts, 100u);
    EXPECT_GE(texts, 1u);
}

// Decoded pictures not drawn for a while are let go once they outgrow their budget (the pictures of
// screens left behind), and come back whole when drawn again; under the budget they all stay.
TEST_F(SdlDraw, PicturesNotDrawnForAWhileAreLetGoAndComeBackWhole) {
    const std::string file = (dir_ / "big.png").string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    // Each sprite is its own decoded picture of 4 MB; the budget is 12 MB: of six, the three drawn
    // longest ago go, oldest first, until the rest fit.
    for (const auto& [count, kept] : {std::pair<std::size_t, std::size_t>{2, 2}, {6, 3}}) {
        SCOPED_TRACE(count);
        sdl::OffscreenCanvas canvas("");
        const std::vector<rt::Sprite> sprites(count, rt::Sprite{"big", file, 1024, 1024});
        rt::DrawList list;
        std::string error;
        for (const rt::Sprite& sprite : sprites) {
            list.items = {quadItem(100, 100, 400, 400, rt::Color::white(), &sprite)};
            ASSERT_TRUE(canvas.render(list, "", error)) << error;
        }
        std::size_t pictures = 0, texts = 0;
        canvas.cacheSizes(pictures, texts);
        EXPECT_EQ(pictures, count);
        for (int frame = 0; frame < 200; ++frame) ASSERT_TRUE(canvas.render(list, "", error)) << error;
        canvas.cacheSizes(pictures, texts);
        EXPECT_EQ(pictures, kept);

        list.items = {quadItem(100, 100, 400, 400, rt::Color::white(), &sprites[0])};
        const std::string shot = (dir_ / "again.png").string();
        ASSERT_TRUE(canvas.render(list, shot, error)) << error;
        sdl::Pixels px;
        ASSERT_TRUE(sdl::readPicture(shot, px, error)) << error;
        EXPECT_TRUE(near(px.at(300, 300), {0, 200, 0}, 10)) << show(px.at(300, 300));
    }
}

TEST_F(SdlDraw, LinesTaperAndBlendTheirColours) {
    rt::DrawItem line;
    line.kind = rt::DrawItem::Kind::Line;
    // The line runs along y = 540 for 1520 pixels, and its middle point is at half its length,
    // where red and blue mix evenly to (128, 0, 128).
    line.line.points = {{200, 540}, {960, 540}, {1720, 540}};
    line.line.startWidth = 60;
    line.line.endWidth = 10;
    line.line.gradient = rt::Gradient::twoColors({1, 0, 0, 1}, {0, 0, 1, 1});
    const sdl::Pixels px = render({line}, rt::Color::black());
    const auto start = px.at(220, 540), end = px.at(1700, 540), middle = px.at(960, 540);
    EXPECT_GT(start[0], 200);
    EXPECT_LT(start[2], 40);
    EXPECT_GT(end[2], 200);
    EXPECT_LT(end[0], 40);
    EXPECT_TRUE(near(middle, {128, 0, 128}, 20)) << show(middle);
    // 60 wide at the start, 10 at the end.
    EXPECT_GT(px.at(230, 540 + 25)[0], 150);
    EXPECT_TRUE(near(px.at(1690, 540 + 25), {0, 0, 0}, 5)) << show(px.at(1690, 565));
    EXPECT_TRUE(near(px.at(230, 540 + 40), {0, 0, 0}, 5));
}

TEST_F(SdlDraw, LineColoursPassThroughEveryKeyOfTheirGradient) {
    // Two points only: the green in the middle comes from the key, not from the points.
    rt::DrawItem line;
    line.kind = rt::DrawItem::Kind::Line;
    line.line.points = {{200, 540}, {1720, 540}};
    line.line.startWidth = line.line.endWidth = 40;
    // Keys at 0, 0.5 and 1 fall on x = 200, 960 and 1720. Colours taken at the two end points
    // alone would mix to purple at 960 instead of green.
    line.line.gradient = {{{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}}};
    const sdl::Pixels px = render({line}, rt::Color::black());
    EXPECT_TRUE(near(px.at(205, 540), {255, 0, 0}, 10)) << show(px.at(205, 540));
    EXPECT_TRUE(near(px.at(960, 540), {0, 255, 0}, 10)) << show(px.at(960, 540));
    // x = 580 is a quarter of the way, (580 - 200) / 1520, halfway between the red and green keys;
    // 1340 is the matching point between green and blue.
    EXPECT_TRUE(near(px.at(580, 540), {128, 128, 0}, 10)) << show(px.at(580, 540));
    EXPECT_TRUE(near(px.at(1340, 540), {0, 128, 128}, 10)) << show(px.at(1340, 540));
    EXPECT_TRUE(near(px.at(1715, 540), {0, 0, 255}, 10)) << show(px.at(1715, 540));
}

TEST_F(SdlDraw, MaskedChildrenShowOnlyInsideTheirMask) {
    // A scene as content builds it: a strip with a RectMask and a row of tiles wider than it.
    rt::Engine e;
    rt::GameObject& canvas = e.createObject("Canvas", nullptr, true);
    canvas.addComponent<rt::Canvas>();
    // Places a coloured rectangle by its offset from the parent's centre. With the canvas centre
    // at (960, 540), an offset of -300 in the strip is x = 660 on screen.
    auto rect = [&](const char* name, rt::GameObject& parent, rt::Vec2 size, rt::Vec2 at, rt::Color color) -> rt::GameObject& {
        rt::GameObject& o = e.createObject(name, &parent.transform(), true);
        o.rectTransform()->sizeDelta = size;
        o.rectTransform()->anchoredPosition = at;
        o.addComponent<rt::Image>().color = color;
        return o;
    };
    // The strip covers canvas pixels 660..1260 x 440..640; each tile is 200 x 300, 300 apart.
    rt::GameObject& strip = rect("Strip", canvas, {600, 200}, {0, 0}, {1, 1, 1, 0});
    strip.addComponent<rt::RectMask>();
    // The tiles are centred on x = 360, 660, 960, 1260 and 1560. The first and last lie wholly
    // outside the strip, the second and fourth are cut by its edges, and all of them stand out
    // above and below.
    for (int i = 0; i < 5; ++i) rect("Tile", strip, {200, 300}, {-600.0f + 300.0f * i, 0}, {1, 0, 0, 1});
    rt::GameObject& inner = rect("Inner", strip, {100, 100}, {300, 0}, {0, 0, 1, 1});  // 1210..1310
    inner.addComponent<rt::RectMask>();
    rect("Beyond", inner, {400, 50}, {0, 0}, {0, 1, 0, 1});  // only 1210..1260 is inside both masks
    e.step(1.0 / 60);

    // The list is built from the scene after a frame has run, then painted like the handmade lists
    // of the other tests, so this covers the path from RectMask to pixels.
    const rt::DrawList list = rt::buildDrawList(e);
    const sdl::Pixels px = render(list.items);
    EXPECT_TRUE(near(px.at(960, 540), {255, 0, 0})) << show(px.at(960, 540));  // the middle tile
    EXPECT_TRUE(near(px.at(700, 540), {255, 0, 0})) << show(px.at(700, 540));  // a tile cut at the strip's edge
    // Each point lies on something that would be drawn without masks: 600 and 650 on the second
    // tile, y = 430 and 650 on the middle one, 1270 and 1400 on "Beyond". At 1270 the inner mask
    // would still let it through, so it is the strip's mask that has to cut there.
    for (const auto& [x, y] : {std::pair{650, 540}, {600, 540}, {960, 430}, {960, 650}, {1270, 540}, {1400, 540}})
        EXPECT_TRUE(near(px.at(x, y), kGrey)) << x << "," << y << " " << show(px.at(x, y));
    EXPECT_TRUE(near(px.at(1230, 540), {0, 255, 0})) << show(px.at(1230, 540));
    // Inside both masks but above "Beyond", which covers y = 515..565, so the blue of "Inner"
    // shows.
    EXPECT_TRUE(near(px.at(1230, 500), {0, 0, 255})) << show(px.at(1230, 500));
    // Masks leave later, unmasked items alone: the whole canvas is drawn to again.
    rt::DrawList more = list;
    // Added last and far from the strip, so a clip rectangle left over from the masked items would
    // hide it.
    more.items.push_back(quadItem(1500, 100, 100, 100, {1, 1, 0, 1}));
    EXPECT_TRUE(near(render(more.items).at(1550, 150), {255, 255, 0})) << "clip not lifted after a masked item";
}

}  // namespace
