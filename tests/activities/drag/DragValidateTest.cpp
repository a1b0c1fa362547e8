// What `dalawa validate` reports of a body-parts scene ahead of play: cards and part names that are
// not as many, a name without its field or its record, and part records without a name or voice
// per language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Validator.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A pack of one body-parts scene: two cards, the parts "Kamay" and "Ilong", a field for each, and a
// record per part with both names and both voices.
struct FieldsPack {
    // The tests edit these documents in memory; validate() writes them to disk only when called,
    // so a change must be made before that call.
    json scene, hand, nose;

    FieldsPack() {
        // Builds the card "Card<i>" with a Label child; card(1) is what the path
        // "Canvas/Cards/Card1/Label" in the controller's choices resolves to.
        auto card = [](int i) {
            return json{{"name", "Card" + std::to_string(i)},
                        {"components", json::array({{{"type", "Image"}}, {{"type", "DraggingHandler"}}})},
                        {"children", json::array({{{"name", "Label"}, {"components", json::array({{{"type", "Text"}}})}}})}};
        };
        // The object name and the pairName both come from the argument, but a misnamed field is
        // reported by its pairName, so that is the part a case has to change.
        auto field = [](const std::string& name) {
            return json{{"name", "Field" + name},
                        {"components", json::array({{{"type", "BoxCollider2D"}, {"size", {220, 90}}},
                                                    {{"type", "DraggingPair"}, {"pairName", name}}})}};
        };
        // The fields are named "kamay" and "Ilong " while partsName says "Kamay" and "Ilong". As
        // the unchanged pack must validate without a report, this also checks that the match
        // ignores case and surrounding blanks. The order of objects and children matters, because
        // controller(), cards() and the misnamed-field case reach them by index. One-element lists
        // are spelled json::array so that they stay arrays.
        scene = {{"objects",
                  json::array({{{"name", "GameController"},
                                {"components", json::array({{{"type", "DragToFieldsBodyPartsScene"},
                                                             {"scriptableImageAssets", {"body/hand", "body/nose"}},
                                                             {"choices", {"Canvas/Cards/Card1/Label", "Canvas/Cards/Card2/Label"}},
                                                             {"partsName", {"Kamay", "Ilong"}}}})}},
                               {{"name", "Canvas"},
                                {"components", json::array({{{"type", "Canvas"}}})},
                                {"children", json::array({{{"name", "Fields"}, {"children", {field("kamay"), field("Ilong ")}}},
                                                          {{"name", "Cards"}, {"children", {card(1), card(2)}}}})}}})}};
        // In both lists entry 0 is English and entry 1 Filipino. A voiceOver entry such as
        // "fil/hand" stands for clips/fil/hand.ogg in the pack.
        hand = {{"type", "ScriptableImageAssets"}, {"objectName", {"Hand", "Kamay"}}, {"voiceOver", {"en/hand", "fil/hand"}}};
        nose = {{"type", "ScriptableImageAssets"}, {"objectName", {"Nose", "Ilong"}}, {"voiceOver", {"en/nose", "fil/nose"}}};
    }
    // Relies on GameController being the first object and the body-parts scene its first
    // component.
    json& controller() { return scene["objects"][0]["components"][0]; }
    // Canvas is the second object and Cards its second child, after Fields.
    json& cards() { return scene["objects"][1]["children"][1]["children"]; }

    // Writes the whole pack into dir, validates it and returns one string per reported problem.
    // The directory is emptied first and removed at the end, so cases can share one path without
    // seeing each other's files.
    std::vector<std::string> validate(const fs::path& dir) const {
        fs::remove_all(dir);
        auto write = [&](const std::string& rel, const std::string& text) {
            fs::create_directories((dir / rel).parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the validator reads it.
            std::ofstream(dir / rel) << text;
        };
        write("build.json", R"({"scenes": [{"index": 0, "name": "Csp1_DragToFields", "file": "scenes/Fields.json"}]})");
        write("settings.json", R"({"tags": []})");
        write("scenes/Fields.json", scene.dump());
        // The path under records/ without its extension is the reference the scene uses:
        // "body/hand" is records/body/hand.json.
        write("records/body/hand.json", hand.dump());
        write("records/body/nose.json", nose.dump());
        const fs::path clips = fs::path(DALAWA_SOURCE_DIR) / "content/demo/clips";
        // The demo's clips lie in a body folder per language and are copied one level up:
        // en/body/hand.ogg becomes clips/en/hand.ogg, which is what "en/hand" in the record needs.
        for (const char* lang : {"en", "fil"})
            for (const char* part : {"hand", "nose"}) {
                fs::create_directories(dir / "clips" / lang);
                fs::copy_file(clips / lang / "body" / (std::string(part) + ".ogg"), dir / "clips" / lang / (std::string(part) + ".ogg"));
            }
        std::vector<std::string> out;
        for (const auto& e : app::validatePack(dir.string())) out.push_back(e.str());
        fs::remove_all(dir);
        return out;
    }
};

TEST(DragValidate, ReportsTheBoundsOfABodyPartsScene) {
    struct Case {
        const char* what;
        std::function<void(FieldsPack&)> change;
        const char* reported;  // "" for a clean pack
        const char* file = "scenes/Fields.json";
    };
    // Each change must cause exactly one problem. That is why the record without a Filipino name
    // keeps "Ilong" as its single entry: the part still finds its record, and just the lack of
    // entry 1 is reported.
    const Case cases[] = {
        {"as made", [](FieldsPack&) {}, ""},
        {"a third card", [](FieldsPack& p) {
             // The copy still carries the name "Card2"; it is renamed so that the new choices path
             // leads to it, leaving the count of 3 against 2 as the one problem.
             p.cards().push_back(p.cards()[1]);
             p.cards()[2]["name"] = "Card3";
             p.controller()["choices"].push_back("Canvas/Cards/Card3/Label");
         }, "3 cards for 2 part names; they must be as many"},
        {"a field misnamed", [](FieldsPack& p) {
             // Steps from Canvas to Fields, its second field, and that field's DraggingPair, which
             // follows the collider.
             p.scene["objects"][1]["children"][0]["children"][1]["components"][1]["pairName"] = "Ilongg";
         }, "no field (DraggingPair) is named \"Ilong\""},
        {"a record with no Filipino name", [](FieldsPack& p) { p.nose["objectName"] = {"Ilong"}; },
         "objectName lacks Filipino (entry 1)", "records/body/nose.json"},
        {"a record with one voice", [](FieldsPack& p) { p.hand["voiceOver"] = {"en/hand"}; },
         "voiceOver lacks the Filipino clip (entry 1)", "records/body/hand.json"},
        {"a part without a record", [](FieldsPack& p) { p.controller()["scriptableImageAssets"] = {"body/hand"}; },
         "no picture record in scriptableImageAssets is named \"Ilong\""},
    };
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("dalawa-fields-validate-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // A new pack for each case, so that changes do not add up.
        FieldsPack pack;
        c.change(pack);
        const std::vector<std::string> found = pack.validate(dir);
        std::string all;
        for (const auto& e : found) all += e + "\n";
        if (std::string(c.reported).empty()) {
            EXPECT_TRUE(found.empty()) << c.what << "\n" << all;
            continue;
        }
        // Stops the test before found[0] is read from an empty list, and also fails when a change
        // sets off a second report.
        ASSERT_EQ(found.size(), 1u) << c.what << "\n" << all;
        EXPECT_NE(found[0].find(c.reported), std::string::npos) << c.what << "\n" << all;
        EXPECT_NE(found[0].find(c.file), std::string::npos) << c.what << "\n" << all;
    }
}

}  // namespace
}  // namespace dalawa::testing

namespace dalawa::testing {
namespace {

// The scene components that hold a basket's or a columns scene's records beside the controller: a
// scene holding them loads and validates; a misspelt one is reported.
TEST(DragValidate, BasketAndColumnsSceneComponentsValidate) {
    const fs::path dir = fs::temp_directory_path() / ("dalawa-drag-scene-validate-" + std::to_string(::getpid()));
    // Builds and validates a pack in which only the type of the second component varies, and
    // returns the reports joined by newlines, or "" when there are none.
    auto validate = [&](const std::string& columnsType) {
        fs::remove_all(dir);
        auto write = [&](const std::string& rel, const std::string& text) {
            fs::create_directories((dir / rel).parent_path());
            std::ofstream(dir / rel) << text;
        };
        // The basket component names a single record and the columns component a list of them;
        // both point to the Picture image under Canvas.
        const json scene = {
            {"objects",
             json::array({{{"name", "Holder"},
                           {"components", json::array({{{"type", "DragToTheBasketScene"},
                                                        {"ScriptableDragToTheBasketChoices", "basket/one"},
                                                        {"images", {"Canvas/Picture"}}},
                                                       {{"type", columnsType},
                                                        {"scriptableDragToColumnsChoices", {"columns/one"}},
                                                        {"images", {"Canvas/Picture"}}}})}},
                          {{"name", "Canvas"},
                           {"components", json::array({{{"type", "Canvas"}}})},
                           {"children", json::array({{{"name", "Picture"}, {"components", json::array({{{"type", "Image"}}})}}})}}})}};
        write("build.json", R"({"scenes": [{"index": 0, "name": "Holder", "file": "scenes/Holder.json"}]})");
        write("settings.json", R"({"tags": []})");
        write("scenes/Holder.json", scene.dump());
        write("records/basket/one.json", R"({"type": "ScriptableDragToTheBasketChoices", "question": "Fruit?"})");
        write("records/columns/one.json", R"({"type": "ScriptableDragToColumnsChoices", "questions": ["Big", "Small"]})");
        std::string all;
        for (const auto& e : app::validatePack(dir.string())) all += e.str() + "\n";
        fs::remove_all(dir);
        return all;
    };
    EXPECT_EQ(validate("DragToColumnsScene"), "");
    // The misspelt name lacks the "s" and is not a substring of the right one, so a match can only
    // come from a report that quotes the misspelling.
    EXPECT_NE(validate("DragToColumnScene").find("DragToColumnScene"), std::string::npos);
}

}  // namespace
}  // namespace dalawa::testing
