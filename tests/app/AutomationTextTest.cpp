// The automation driver's text entry: type and key go through the real input path to a field, and
// expect-text and dump read what the field holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Automation.h"
#include "platform/Engine.h"
#include "platform/InputField.h"
#include "platform/UI.h"
#include "platform/headless/HeadlessBackend.h"

using namespace dalawa;

namespace {

class AutomationText : public ::testing::Test {
protected:
    void SetUp() override {
        rt::GameObject& canvas = engine.createObject("Canvas", nullptr, true);
        canvas.addComponent<rt::Canvas>();
        canvasObject = &canvas;
        rt::GameObject& name = engine.createObject("Name", &canvas.transform(), true);
        name.rectTransform()->sizeDelta = {600, 100};
        name.addComponent<rt::Image>();
        field = &name.addComponent<rt::InputField>();
        // The placeholder comes first among the children: expect-text must still read the typed text.
        rt::GameObject& hint = engine.createObject("Placeholder", &name.transform(), true);
        hint.addComponent<rt::Text>().setText("First name");
        rt::GameObject& label = engine.createObject("Text", &name.transform(), true);
        field->textComponent = &label.addComponent<rt::Text>();
        field->placeholder = &hint;
        field->onSubmit.addListener([this] { ++submits; });
        rt::GameObject& other = engine.createObject("Other", &canvas.transform(), true);
        other.rectTransform()->sizeDelta = {100, 100};
        other.rectTransform()->anchoredPosition = {0, -300};
        other.addComponent<rt::Image>();
        engine.events().setBackHandler([this] { ++backs; });
    }

    int run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return driver.runScript(in, out, err);
    }

    rt::Engine engine;
    rt::HeadlessBackend backend;
    app::AutomationDriver driver{engine, backend,
                                 [this] {
                                     engine.step(1.0 / 60);
                                     return true;
                                 },
                                 ""};
    rt::GameObject* canvasObject = nullptr;
    rt::InputField* field = nullptr;
    int submits = 0;
    int backs = 0;
    std::ostringstream out, err;
};

TEST_F(AutomationText, AScriptTypesErasesSubmitsAndChecksTheText) {
    const int code = run(
        "type Canvas/Name \"Nin\xCC\x83\"\n"  // n with a combining tilde
        "key backspace\n"
        "expect-text Canvas/Name \"Ni\"\n"
        "type Canvas/Name \"\xC3\xB1o\"\n"
        "expect-text Canvas/Name/Text \"Ni\xC3\xB1o\"\n"
        "expect-active Canvas/Name/Placeholder false\n"
        "key enter\n"
        "key escape\n"
        "dump\n");
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(field->text(), "Ni\xC3\xB1o");
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(backs, 0);  // Escape let the field go and was no back request
    EXPECT_NE(out.str().find("Canvas/Name\tUntagged\t1\tNi\xC3\xB1o\tImage,InputField\n"), std::string::npos) << out.str();

    // With no field focused, escape is the back key.
    EXPECT_EQ(run("key escape\n"), 0);
    EXPECT_EQ(backs, 1);
}

// expect-text passes on what the window draws: markup read as the window reads it (an ill-formed tag
// is drawn as it stands), and a typed name's tags shown as typed.
TEST_F(AutomationText, ExpectTextReadsALabelAsTheWindowDrawsIt) {
    struct Case {
        const char* text;
        bool plain;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {"<color=#FF0000>5</color> apples", false, "5 apples", "<color=#FF0000>5</color> apples"},
        {"<color='#00FF0080'>Oo</color>", false, "Oo", "<color='#00FF0080'>Oo</color>"},
        {"<color=bogus>hi", false, "<color=bogus>hi", "hi"},
        {"<color=#FFFFFF>Ana", true, "<color=#FFFFFF>Ana", "Ana"},
    };
    rt::GameObject& label = engine.createObject("Label", &canvasObject->transform(), true);
    rt::Text& text = label.addComponent<rt::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text.setText(c.text);
        text.plainText = c.plain;
        EXPECT_EQ(run(std::string("expect-text Canvas/Label \"") + c.shown + "\"\n"), 0) << err.str();
        EXPECT_EQ(run(std::string("expect-text Canvas/Label \"") + c.notShown + "\"\n"), 1);
    }
}

TEST_F(AutomationText, CommandsThatCannotTypeFailWithTheReason) {
    struct Case {
        const char* script;
        const char* why;
    } cases[] = {
        {"type Canvas/Other \"x\"\n", "line 1: no text field is focused after tapping Canvas/Other"},
        {"type Canvas/Missing \"x\"\n", "line 1: no object Canvas/Missing"},
        {"type Canvas/Name\n", "line 1: usage: type SEL \"TEXT\""},
        {"key space\n", "line 1: usage: key backspace|enter|escape"},
        {"type Canvas/Name \"Ana\"\nexpect-text Canvas/Name \"Anna\"\n", "line 2: Canvas/Name shows \"Ana\", not \"Anna\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), 1);
        EXPECT_EQ(err.str(), std::string(c.why) + "\n");
    }
    // A field that is not interactable is marked in the dump, as a button is.
    field->interactable = false;
    EXPECT_NE(driver.dump().find("\tImage,InputField-\n"), std::string::npos);
}

TEST_F(AutomationText, WhereSaysTheCanvasPointATapWouldTouch) {
    std::istringstream in("where Canvas/Other\nwhere Canvas/Missing\n");
    std::ostringstream answers;
    EXPECT_EQ(driver.runInteractive(in, answers), 1);
    // 300 below the centre of the 1920 x 1080 canvas, y up; an unknown object is an error.
    EXPECT_EQ(answers.str(), "960 240\nok\nfail: no object Canvas/Missing\n");
}

}  // namespace
