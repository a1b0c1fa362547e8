// The demo lessons of the card activities played to their end by the built program, headless,
// through the real input path; the player record they leave is read back.
#include <gtest/gtest.h>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

class CardScriptsTest : public DemoScriptTest {
protected:
    CardScriptsTest() : DemoScriptTest("cards") {}
};

}  // namespace
}  // namespace dalawa::testing
