// Text entry: typing within the limit, Backspace on whole characters, focus by taps, the keys, the
// fields that cannot take text, and the caret drawn beside (not inside) the label.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "UITestSupport.h"

using namespace dalawa::rt;
using namespace dalawa::rt::uitest;

namespace {

// What a scene binds a field's onSubmit to.
class SubmitProbe : public Component {
    DALAWA_TYPE(SubmitProbe, Component)
public:
    int submitted = 0;
    void Submitted() { ++submitted; }
};

}  // namespace

DALAWA_REGISTER(SubmitProbe)
void SubmitProbe::reflect(TypeBuilder<SubmitProbe>& t) { t.op("Submitted", &SubmitProbe::Submitted); }

namespace {

// A field 600 x 100 at a canvas position, with its label and placeholder as children.
struct Field {
    GameObject* object = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    GameObject* placeholder = nullptr;
    int changes = 0;
    int submits = 0;
};

Field makeField(Engine& e, GameObject& canvas, const std::string& name, Vec2 at = {}) {
    Field f;
    f.object = &makeRect(e, name, canvas, {600, 100}, at);
    f.object->addComponent<Image>();
    f.field = &f.object->addComponent<InputField>();
    f.label = &makeRect(e, "Text", *f.object, {580, 90}).addComponent<Text>();
    f.placeholder = &makeRect(e, "Placeholder", *f.object, {580, 90});
    f.placeholder->addComponent<Text>().setText("Name");
    f.field->textComponent = f.label;
    f.field->placeholder = f.placeholder;
    return f;
}

void count(Field& f) {
    f.field->onValueChanged.addListener([&f] { ++f.changes; });
    f.field->onSubmit.addListener([&f] { ++f.submits; });
}

void type(Engine& e, const std::string& text) {
    e.events().queueText(text);
    e.step(kFrame);
}

void press(Engine& e, Key key) {
    e.events().queueKey(key);
    e.step(kFrame);
}

class InputFieldTest : public ::testing::Test {
protected:
    Engine e;
    GameObject& canvas = makeCanvas(e);
    Field a = makeField(e, canvas, "Name", {0, 200});
    Field b = makeField(e, canvas, "Other", {0, -200});
    void SetUp() override {
        count(a);
        count(b);
    }
};

TEST_F(InputFieldTest, TypedTextIsAppendedUpToTheLimitInCharactersNeverSplittingAMark) {
    const std::string tilde = "\xCC\x83";  // U+0303 COMBINING TILDE
    std::string manyMarks = "a";
    for (int i = 0; i < 60; ++i) manyMarks += "\xCC\xB2";  // U+0332 COMBINING LOW LINE
    const std::string fourMarks = manyMarks.substr(0, 1 + 2 * InputField::kMaxMarksPerCharacter);
    struct Case {
        const char* what;
        int limit;
        std::vector<std::string> typed;
        std::string shown;
        bool cut = false;  // the field says that some of it did not fit
    } cases[] = {
        {"ASCII in pieces", 24, {"Ma", "ria"}, "Maria"},
        {"precomposed n with tilde is one character", 4, {"Ni\xC3\xB1o"}, "Ni\xC3\xB1o"},
        {"precomposed, over the limit", 3, {"Ni\xC3\xB1o"}, "Ni\xC3\xB1", true},
        {"a letter under sixty marks keeps a few of them", 24, {manyMarks, "b"}, fourMarks + "b"},
        {"decomposed fits as typed", 5, {"Nin" + tilde + "o"}, "Nin" + tilde + "o"},
        {"decomposed counts two, kept whole", 4, {"Nin" + tilde + "o"}, "Nin" + tilde, true},
        {"decomposed never loses its mark to the limit", 3, {"Nin" + tilde + "o"}, "Ni", true},
        {"emoji is one character of four bytes", 2, {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
        {"a full field takes nothing more", 24, {std::string(20, 'a'), "bbbbbbbb", "c"}, std::string(20, 'a') + "bbbb",
         true},
        {"no limit", 0, {std::string(40, 'x')}, std::string(40, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.field->setText("");
        a.field->characterLimit = c.limit;
        a.field->focus();
        for (const std::string& t : c.typed) type(e, t);
        EXPECT_EQ(a.field->text(), c.shown);
        EXPECT_EQ(a.label->text(), c.shown);
        EXPECT_EQ(a.field->wasCut(), c.cut);
        EXPECT_FALSE(a.placeholder->activeSelf());
        EXPECT_EQ(b.field->text(), "");  // only the focused field takes text
    }
}

TEST_F(InputFieldTest, BackspaceTakesTheLastCharacterWithItsMarks) {
    const std::string tilde = "\xCC\x83";
    struct Case {
        std::string before, after;
    } cases[] = {
        {"Ni\xC3\xB1", "Ni"},
        {"Nin" + tilde, "Ni"},
        {"a" + tilde + tilde, ""},
        {"a\xF0\x9F\x98\x80", "a"},
        {tilde, ""},
        {"x", ""},
    };
    a.field->focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        a.field->setText(c.before);
        const int changes = a.changes;
        press(e, Key::Backspace);
        EXPECT_EQ(a.field->text(), c.after);
        EXPECT_EQ(a.label->text(), c.after);
        EXPECT_EQ(a.changes, changes + 1);
    }
    // Empty: nothing to take, nothing changed; the placeholder shows again.
    press(e, Key::Backspace);
    EXPECT_EQ(a.field->text(), "");
    EXPECT_TRUE(a.placeholder->activeSelf());
    const int changes = a.changes;
    press(e, Key::Backspace);
    EXPECT_EQ(a.changes, changes);
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenBytesNeverGetIn) {
    struct Case {
        std::string typed, shown;
    } cases[] = {
        {"Ma\tri\na\r", "Maria"},
        {"Ana\xE2\x80\xA8Li", "AnaLi"},     // U+2028 LINE SEPARATOR
        {"x\x7F\xC2\x85y", "xy"},           // DEL and the C1 next-line control
        {"a\xFF\xC3" "b", "ab"},            // a stray byte and a cut sequence
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // a typed U+FFFD is a character like any other
    };
    a.field->focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        a.field->setText("");
        type(e, c.typed);
        EXPECT_EQ(a.field->text(), c.shown);
        a.field->setText(c.typed);  // text set by code is held to the same rule
        EXPECT_EQ(a.field->text(), c.shown);
    }
}

TEST_F(InputFieldTest, ATapFocusesAFieldAndAPressElsewhereBlursIt) {
    GameObject& icon = makeRect(e, "Icon", *b.object, {50, 50}, {250, 0});
    icon.addComponent<Image>();
    EXPECT_EQ(e.events().focusedField(), nullptr);

    tap(e, screenAt({0, 200}));
    EXPECT_TRUE(a.field->focused());
    EXPECT_TRUE(e.events().wantsTextInput());
    const Rect area = e.events().textInputArea();
    EXPECT_NEAR(area.x, 960 - 300, 1e-3f);
    EXPECT_NEAR(area.y, 540 + 200 - 50, 1e-3f);
    EXPECT_NEAR(area.width, 600, 1e-3f);
    EXPECT_NEAR(area.height, 100, 1e-3f);

    // On another field (through a child of it): that one alone has the focus.
    tap(e, screenAt({250, -200}));
    EXPECT_FALSE(a.field->focused());
    EXPECT_TRUE(b.field->focused());
    type(e, "Bo");
    EXPECT_EQ(b.field->text(), "Bo");
    EXPECT_EQ(a.field->text(), "");

    // A Down on nothing blurs at once, before its release.
    e.events().queue({PointerAction::Down, screenAt({0, 450})});
    e.step(kFrame);
    EXPECT_EQ(e.events().focusedField(), nullptr);
    EXPECT_FALSE(e.events().wantsTextInput());
    e.events().queue({PointerAction::Up, screenAt({0, 450})});
    type(e, "x");
    EXPECT_EQ(b.field->text(), "Bo");

    // Input is dispatched in order: a tap then text in the same frame types into the tapped field.
    e.events().queue({PointerAction::Down, screenAt({0, 200})});
    e.events().queue({PointerAction::Up, screenAt({0, 200})});
    e.events().queueText("Al");
    e.step(kFrame);
    EXPECT_EQ(a.field->text(), "Al");
}

TEST_F(InputFieldTest, EnterSubmitsAndEscapeBlursWithoutABackRequest) {
    int backs = 0;
    e.events().setBackHandler([&] { ++backs; });
    tap(e, screenAt({0, 200}));
    type(e, "Lia");
    press(e, Key::Enter);
    EXPECT_EQ(a.submits, 1);
    EXPECT_TRUE(a.field->focused());

    press(e, Key::Escape);
    EXPECT_FALSE(a.field->focused());
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(a.field->text(), "Lia");

    // With no field focused the keys reach no field, and Escape is the back key again.
    press(e, Key::Enter);
    press(e, Key::Backspace);
    EXPECT_EQ(a.submits, 1);
    EXPECT_EQ(a.field->text(), "Lia");
    press(e, Key::Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(InputFieldTest, AFieldThatCannotTakeTextLosesTheFocusAndTakesNothing) {
    struct Case {
        const char* what;
        std::function<void()> stop, undo;
    } cases[] = {
        {"disabled", [&] { a.field->setEnabled(false); }, [&] { a.field->setEnabled(true); }},
        {"inactive", [&] { a.object->setActive(false); }, [&] { a.object->setActive(true); }},
        {"not interactable", [&] { a.field->interactable = false; }, [&] { a.field->interactable = true; }},
        {"under a non-interactable group", [&] { canvas.addComponent<CanvasGroup>().interactable = false; },
         [&] { e.destroy(*canvas.getComponent<CanvasGroup>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.field->setText("");
        tap(e, screenAt({0, 200}));
        ASSERT_TRUE(a.field->focused());
        c.stop();
        type(e, "x");
        press(e, Key::Enter);
        EXPECT_EQ(a.field->text(), "");
        EXPECT_EQ(a.submits, 0);
        EXPECT_EQ(e.events().focusedField(), nullptr);
        // Taken back, it stays blurred until tapped: it does not take the focus back by itself.
        c.undo();
        e.step(kFrame);
        EXPECT_FALSE(a.field->focused());
    }
    // A tap on a field that is not interactable does not focus it.
    a.field->interactable = false;
    tap(e, screenAt({0, 200}));
    EXPECT_EQ(e.events().focusedField(), nullptr);

    // A destroyed field: the focus reads as empty, not as a freed object.
    b.field->focus();
    ASSERT_TRUE(b.field->focused());
    e.destroy(*b.object);
    e.events().queueText("x");
    e.step(kFrame);
    EXPECT_EQ(e.events().focusedField(), nullptr);
}

TEST_F(InputFieldTest, SetTextCutsToTheLimitAndNotifiesOnlyAChange) {
    a.field->characterLimit = 3;
    a.field->setText("Ana");
    EXPECT_EQ(a.changes, 1);
    EXPECT_EQ(a.label->text(), "Ana");
    EXPECT_FALSE(a.placeholder->activeSelf());
    a.field->setText("Ana");
    a.field->setText("Anabel");  // cut to "Ana": no change
    EXPECT_EQ(a.changes, 1);
    a.field->setText("");
    EXPECT_EQ(a.changes, 2);
    EXPECT_TRUE(a.placeholder->activeSelf());
    EXPECT_EQ(a.submits, 0);
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheTextBesideTheLabel) {
    // 20 canvas pixels a character, so the caret's place is known.
    setTextMeasurer([](const std::string& text, const Font*, float, bool) { return 20.0f * static_cast<float>(text.size()); });
    a.label->alignment = TextAlign::MiddleLeft;
    auto carets = [&] {
        std::vector<DrawQuad> out;
        for (const DrawItem& item : buildDrawList(e).items)
            if (item.kind == DrawItem::Kind::Quad && item.quad.color == a.label->color) out.push_back(item.quad);
        return out;
    };
    auto labelText = [&] {
        for (const DrawItem& item : buildDrawList(e).items)
            if (item.kind == DrawItem::Kind::Text && item.text.text != "Name") return item.text.text;
        return std::string("(none)");
    };
    EXPECT_TRUE(carets().empty());

    tap(e, screenAt({0, 200}));
    ASSERT_EQ(carets().size(), 1u);  // at the start of an empty field
    const float left = 960 - 290;    // the label's left edge in canvas pixels
    EXPECT_NEAR(carets()[0].corners[0].x, left, 2);

    type(e, "abc");
    ASSERT_EQ(carets().size(), 1u);
    EXPECT_NEAR(carets()[0].corners[0].x, left + 60, 3);
    EXPECT_GT(carets()[0].corners[3].y, carets()[0].corners[0].y);
    EXPECT_EQ(labelText(), "abc");  // the caret is not in the label's text

    e.advance(0.6);
    EXPECT_TRUE(carets().empty());
    e.advance(0.5);
    EXPECT_EQ(carets().size(), 1u);

    a.field->blur();
    EXPECT_TRUE(carets().empty());
    setTextMeasurer({});
}

TEST(InputFieldScene, AFieldFromASceneFileKeepsToItsRulesAndSubmitsToItsBoundOperation) {
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(std::string(DALAWA_TEST_DIR) + "/platform/fixtures/packs/textentry", errors);
    for (const auto& err : errors) ADD_FAILURE() << err.str();
    ASSERT_TRUE(pack);
    Engine e;
    e.setContent(pack.get());
    e.scenes().setPack(pack.get());
    ASSERT_TRUE(e.scenes().loadSceneNow(0));
    GameObject* name = e.findByPath("Canvas/Name");
    GameObject* form = e.findByPath("Canvas/Form");
    ASSERT_TRUE(name && form);
    auto* field = name->getComponent<InputField>();
    ASSERT_TRUE(field && field->textComponent && field->placeholder);
    EXPECT_EQ(field->text(), "Liz");  // the tab removed, cut to the limit of 3
    EXPECT_EQ(field->textComponent->text(), "Liz");
    EXPECT_FALSE(field->placeholder->activeSelf());

    tap(e, screenAt({0, 0}));
    ASSERT_TRUE(field->focused());
    e.events().queueKey(Key::Enter);
    e.step(kFrame);
    EXPECT_EQ(form->getComponent<SubmitProbe>()->submitted, 1);
}

}  // namespace
