// `dalawa validate` on a pack whose card scenes break the content bounds: each bound is reported
// at the controller of the scene that breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Validator.h"

namespace dalawa::testing {
namespace {

// Checks that each listed message is among the errors found; further errors from the pack do not
// fail the test.
TEST(CardsValidate, ReportsTheContentBoundsAtEachController) {
    const std::string dir = std::string(DALAWA_TEST_DIR) + "/activities/cards/fixtures/bounds";
    const std::vector<rt::ContentError> found = app::validatePack(dir);
    // Collected only for the failure output, where it shows what was reported instead.
    std::string all;
    for (const auto& e : found) all += e.str() + "\n";
    // File, path and message have to agree within one error. The path is the first component of
    // the first object, so the fixture scenes must keep their controller there.
    auto reported = [&](const std::string& scene, const std::string& message) {
        return std::any_of(found.begin(), found.end(), [&](const rt::ContentError& e) {
            return std::filesystem::path(e.file).filename() == scene + ".json" && e.path == "$.objects[0].components[0]" &&
                   e.message == message;
        });
    };
    struct Case {
        const char* scene;
        const char* message;
    };
    for (const Case& c : {
             // Three cards make one pair and leave one card over.
             Case{"MemoryGame", "cardImages holds 3 cards, an odd number: one would have no partner"},
             Case{"MemoryGame", "content slot CSP7_3[0]: record \"memory/half\" has 1 pictures; a pair of cards needs 2"},
             Case{"MemoryGame", "content slot FAP12_2 is empty"},
             Case{"FlashingCards", "finishButton names no object"},
             Case{"FlashingCards", "content slot Fap5_1[0]: record \"things/blank\" has no picture"},
             Case{"FlashingCards", "content slot Fap5_1[0]: record \"things/blank\" has no voice-over in both languages"},
             Case{"FlashingCards", "content slot Fap5_1 holds 1 records for 2 cards"},
         })
        EXPECT_TRUE(reported(c.scene, c.message)) << c.message << "\n" << all;
}

}  // namespace
}  // namespace dalawa::testing
