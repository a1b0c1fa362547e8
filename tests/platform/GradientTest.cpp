// Colour gradients: evaluation at and between keys, and reading them from content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Gradient.h"
#include "platform/UI.h"

using namespace dalawa::rt;

namespace {

void expectColor(Color got, Color want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << where;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << where;
}

// Blue has an alpha of 0 where the others have 1, so a gradient towards it also shows whether
// alpha is interpolated.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 0};

TEST(Gradient, EvaluatesAtItsKeysAndLinearlyBetweenThem) {
    struct Case {
        const char* what;
        Gradient gradient;
        float t;
        Color want;
    };
    // Listed out of order on purpose: content may give the keys in any order.
    const Gradient three{{{1, kBlue}, {0, kRed}, {0.5f, kGreen}}};
    // Neither end has a key here, so outside 0.2 to 0.8 the nearest key's colour holds. At 0.35
    // the share of green is (0.35 - 0.2) / 0.6 = 0.25.
    const Gradient inside{{{0.2f, kRed}, {0.8f, kGreen}}};
    // Two keys at the same position make a sudden change. They must keep their given order, red
    // before blue, or the step would show the wrong colour at 0.5.
    const Gradient step{{{0, kRed}, {0.5f, kRed}, {0.5f, kBlue}, {1, kBlue}}};
    const Case cases[] = {
        {"first key", three, 0, kRed},
        {"middle key", three, 0.5f, kGreen},
        {"last key", three, 1, kBlue},
        {"between the first two", three, 0.25f, {0.5f, 0.5f, 0, 1}},
        {"between the last two (alpha too)", three, 0.9f, {0, 0.2f, 0.8f, 0.2f}},
        {"before 0 is clamped", three, -2, kRed},
        {"after 1 is clamped", three, 7, kBlue},
        {"before the first key", inside, 0.1f, kRed},
        {"after the last key", inside, 0.95f, kGreen},
        {"between keys off the ends", inside, 0.35f, {0.75f, 0.25f, 0, 1}},
        {"a step: just before", step, 0.49f, kRed},
        {"a step: at it the later key holds", step, 0.5f, kBlue},
        {"one key", Gradient{{{0.3f, kGreen}}}, 0.9f, kGreen},
        {"no keys", Gradient{}, 0.5f, Color::white()},
    };
    // For t = 0.9 in the first gradient the share of blue is (0.9 - 0.5) / 0.5 = 0.8, which leaves
    // 0.2 of green and an alpha of 0.2.
    for (const Case& c : cases) expectColor(c.gradient.evaluate(c.t), c.want, c.what);
    expectColor(Gradient::twoColors(kRed, kGreen).evaluate(0.5f), {0.5f, 0.5f, 0, 1}, "two colours");
}

TEST(Gradient, IsReadFromContentAsALineRendererField) {
    // Takes the reader and writer from the component's own field, so the test uses the type that
    // is registered for it.
    const FieldInfo* field = typeOf<LineRenderer>().field("colorGradient");
    ASSERT_NE(field, nullptr);
    std::vector<ContentError> errors;
    ReadContext ctx;
    ctx.errors = &errors;
    Gradient g;
    field->type->read(&g, Json::parse(R"({"colorKeys": [{"position": 0, "color": "#FF0000"},
        {"position": 0.5, "color": "#00FF0080"}, {"position": 1, "color": [0, 0, 1]}]})"), ctx, "$.g");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].str());
    // Colours given without alpha, as six digits or three numbers, become opaque. The digits 80
    // are 128 of 255.
    EXPECT_EQ(g, (Gradient{{{0, kRed}, {0.5f, {0, 1, 0, 128 / 255.0f}}, {1, {0, 0, 1, 1}}}}));
    EXPECT_EQ(field->type->write(&g), Json::parse(R"({"colorKeys": [{"position": 0, "color": "#FF0000FF"},
        {"position": 0.5, "color": "#00FF0080"}, {"position": 1, "color": "#0000FFFF"}]})"));

    field->type->read(&g, Json::parse(R"({"colorKeys": [{"time": 0, "color": "red"}]})"), ctx, "$.g");
    // The first read left the list empty, so both errors come from this one: the unknown key and
    // the unreadable colour. The absent position adds no third.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].path, "$.g.colorKeys[0].time");
    EXPECT_EQ(errors[1].path, "$.g.colorKeys[0].color");
}

}  // namespace
