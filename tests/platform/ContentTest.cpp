// Content packs: records, pictures and clips; objects built from scene and resource files; every
// problem reported at its file and JSON path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/detail/Staging.h"

using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

// Refers to its own type, so two records can point at each other and test cycles.
class ContentProbeRecord : public Record {
    DALAWA_TYPE(ContentProbeRecord, Record)
public:
    int value = 0;
    const ContentProbeRecord* next = nullptr;
    const Sprite* picture = nullptr;
};
// Registration ties the class to the name that a record file gives in its "type". The names passed
// to t.field below are the JSON keys; a key that is not listed there is reported as an unknown
// field.
DALAWA_REGISTER(ContentProbeRecord)
void ContentProbeRecord::reflect(TypeBuilder<ContentProbeRecord>& t) {
    t.field("value", &ContentProbeRecord::value);
    t.field("next", &ContentProbeRecord::next);
    t.field("picture", &ContentProbeRecord::picture);
}

// A second record type, needed to check that a reference or a typed lookup refuses a record of the
// wrong class.
class ContentNoteRecord : public Record {
    DALAWA_TYPE(ContentNoteRecord, Record)
public:
    std::string text;
    const ContentProbeRecord* item = nullptr;
};
DALAWA_REGISTER(ContentNoteRecord)
void ContentNoteRecord::reflect(TypeBuilder<ContentNoteRecord>& t) {
    t.field("text", &ContentNoteRecord::text);
    t.field("item", &ContentNoteRecord::item);
}

// Has one field for each kind of value these tests put in scene files: text, picture, clip,
// object, component, record and event. The two counters are not reflected, so content cannot set
// them and they count only what happens at run time.
class ContentProbe : public Component {
    DALAWA_TYPE(ContentProbe, Component)
public:
    std::string label;
    const Sprite* picture = nullptr;
    const AudioClip* sound = nullptr;
    Ref<GameObject> other;
    Ref<ContentProbe> peer;
    const ContentProbeRecord* data = nullptr;
    Event onPress;
    int awakeCalls = 0;
    int pressed = 0;

    // Registered with t.op below, which is what lets an event in a scene file name it; an
    // operation that is not registered is reported at the event's "op".
    void Press() { ++pressed; }
    // A rule of the component's own, beyond the types of its fields. The loader reports each
    // message pushed here at the component's JSON path.
    void validateContent(std::vector<std::string>& problems) const override {
        if (label == "forbidden") problems.push_back("label \"forbidden\" is not allowed");
    }

protected:
    void awake() override { ++awakeCalls; }
};
DALAWA_REGISTER(ContentProbe)
void ContentProbe::reflect(TypeBuilder<ContentProbe>& t) {
    t.field("label", &ContentProbe::label);
    t.field("picture", &ContentProbe::picture);
    t.field("sound", &ContentProbe::sound);
    t.field("other", &ContentProbe::other);
    t.field("peer", &ContentProbe::peer);
    t.field("data", &ContentProbe::data);
    t.field("onPress", &ContentProbe::onPress);
    t.op("Press", &ContentProbe::Press);
}

const std::string kObjectsPack = std::string(DALAWA_TEST_DIR) + "/platform/fixtures/packs/objects";

// Each content error becomes a test failure but does not end the test, and the pack may still be
// null, so callers assert it before use.
std::unique_ptr<ContentPack> loadClean(const std::string& dir) {
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(dir, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.str();
    return pack;
}

// Passes null through, so a missing object shows up in the caller's ASSERT_TRUE instead of
// crashing here.
ContentProbe* probeAt(const GameObject* o) { return o ? o->getComponent<ContentProbe>() : nullptr; }

// A pack written to a temporary folder, removed again at the end of the test.
class TempPack {
public:
    explicit TempPack(const std::map<std::string, std::string>& files) {
        static int counter = 0;
        // The process id separates runs going on at the same time and the counter separates packs
        // within one run, so a test can hold several packs at once. Anything left under the same
        // name by an earlier process is removed before writing.
        dir_ = (fs::temp_directory_path() / ("dalawa-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter))).string();
        fs::remove_all(dir_);
        for (const auto& [rel, text] : files) {
            const fs::path p = fs::path(dir_) / rel;
            // Folders come from the keys of the map, so a pack holds just the folders that its
            // files need. A test that wants another one must create it.
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << text;
        }
    }
    ~TempPack() { fs::remove_all(dir_); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// A pack that loads without errors, so whatever a case reports comes from its own change. Loop
// contains itself, but that is reported only when a scene builds it, so it does no harm to the
// other cases.
std::map<std::string, std::string> basePack() {
    return {
        {"build.json", R"({"scenes": [{"index": 0, "name": "T", "file": "scenes/T.json"}]})"},
        {"settings.json", R"({"tags": ["Goal"]})"},
        {"scenes/T.json", R"({"objects": []})"},
        {"resources/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"},
        {"resources/Plain.json", R"({"name": "Plain", "transform": {}})"},
        {"records/r.json", R"({"type": "ContentProbeRecord", "value": 3})"},
        {"records/n.json", R"({"type": "ContentNoteRecord", "text": "x"})"},
    };
}

// Loads the pack and builds its scene T; every distinct problem found, in order.
std::vector<ContentError> problemsOf(const std::map<std::string, std::string>& files) {
    // Must live until the staging below is done, because a scene's file is read when the scene is
    // built and not at load.
    TempPack tmp(files);
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(tmp.dir(), errors);
    if (pack) {
        Engine engine;
        // Staged roots belong to no scene yet, so on success they are handed back for discarding.
        // Only the errors are of interest here.
        std::vector<GameObject*> roots;
        if (detail::Staging::stageScene(*pack, engine, "scenes/T.json", roots, errors))
            detail::Staging::discardRoots(engine, roots);
    }
    std::vector<ContentError> out;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : errors)
        if (seen.insert({e.file, e.path, e.message}).second) {
            // The path is made relative only after the duplicate check has stored its own copy of
            // the full one. Expected values can then read "scenes/T.json" whatever the temporary
            // folder is called.
            e.file = fs::path(e.file).lexically_relative(tmp.dir()).generic_string();
            out.push_back(e);
        }
    return out;
}

TEST(ContentPack, ReadsRecordsThatReferToEachOther) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    const auto* apple = pack->record<ContentProbeRecord>("items/apple");
    const auto* banana = pack->record<ContentProbeRecord>("items/banana");
    const auto* note = pack->record<ContentNoteRecord>("notes/hello");
    ASSERT_TRUE(apple && banana && note);
    EXPECT_EQ(apple->id, "items/apple");
    EXPECT_EQ(apple->name(), "apple");
    EXPECT_EQ(apple->value, 1);
    // Compares addresses, not contents: a reference must lead to the very record that the pack
    // hands out, so identity can be relied on.
    EXPECT_EQ(apple->next, banana);  // a cycle: both exist before either is read
    EXPECT_EQ(banana->next, apple);
    EXPECT_EQ(apple->picture, pack->sprite("dot"));
    EXPECT_EQ(banana->picture, pack->sprite("photos/photo"));
    EXPECT_EQ(note->item, banana);
    EXPECT_EQ(pack->record<ContentNoteRecord>("items/apple"), nullptr);  // typed access checks the type
    // An id is the path below the records folder without its extension, and the list comes back in
    // sorted order.
    EXPECT_EQ(pack->recordIds(), (std::vector<std::string>{"items/apple", "items/banana", "notes/hello"}));
}

TEST(Record, NameIsTheLastPartOfItsId) {
    const std::pair<const char*, const char*> cases[] = {
        {"things/apple", "apple"}, {"apple", "apple"}, {"a/b/Fap22_2", "Fap22_2"}, {"", ""}};
    // The last two pairs cover a deeper path and an empty id, which gives an empty name and no
    // error.
    for (const auto& [id, name] : cases) {
        ContentProbeRecord r;
        r.id = id;
        EXPECT_EQ(r.name(), name) << id;
    }
}

TEST(ContentPack, MeasuresPicturesAndNamesClips) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    const Sprite* dot = pack->sprite("dot");
    const Sprite* photo = pack->sprite("photos/photo");
    ASSERT_TRUE(dot && photo);
    // Width comes first. The two pictures differ in size and neither is square, so swapped sides
    // or mixed-up files would show.
    EXPECT_EQ(std::make_pair(dot->width, dot->height), std::make_pair(3, 2));      // PNG IHDR
    EXPECT_EQ(std::make_pair(photo->width, photo->height), std::make_pair(5, 4));  // JPEG SOF
    // Only the end is compared, because the front of the path depends on where the tests were
    // built.
    EXPECT_TRUE(photo->path.ends_with("packs/objects/pictures/photos/photo.jpg")) << photo->path;
    EXPECT_TRUE(fs::exists(photo->path));
    const AudioClip* beep = pack->clip("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "beep");
    EXPECT_NEAR(beep->length, 0.1, 1e-6);
    EXPECT_TRUE(fs::exists(beep->path));
    // A picture is found by its whole id, "photos/photo"; the bare file name is not a shortcut to
    // it.
    EXPECT_EQ(pack->sprite("photo"), nullptr);
    EXPECT_EQ(pack->buildList().size(), 1u);
    EXPECT_EQ(pack->settings().tags, (std::vector<std::string>{"Goal", "Player"}));
}

TEST(ContentPack, BuildsSceneObjectsAsleepWithTheirFields) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    Engine engine;
    std::vector<GameObject*> roots;
    std::vector<ContentError> errors;
    // Creates the objects and resolves their references without running any awake(). The caller
    // then either enters the roots or discards them.
    ASSERT_TRUE(detail::Staging::stageScene(*pack, engine, "scenes/Start.json", roots, errors));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(engine.sceneRoots().empty());  // staged: invisible until entered
    GameObject& canvas = *roots[0];
    GameObject& world = *roots[1];

    Transform* panel = canvas.transform().find("Panel");
    Transform* big = canvas.transform().find("Big");
    // find() gives null for a missing child, so both are asserted before the lines below
    // dereference them.
    ASSERT_TRUE(panel && big);
    EXPECT_TRUE(panel->isRect());  // a child of a rect object is a rect object
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition, (Vec2{10, 20}));
    EXPECT_FALSE(world.transform().isRect());
    EXPECT_EQ(world.transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(world.transform().localScale(), (Vec3{2, 2, 0}));  // two numbers: z is 0
    EXPECT_FALSE(world.transform().find("Leaf")->isRect());

    // The prefab copy: name, tag and rect given in the scene override; the rest is the resource's.
    EXPECT_EQ(big->gameObject().tag(), "Player");
    EXPECT_EQ(big->gameObject().rectTransform()->anchoredPosition, (Vec2{0, -300}));
    EXPECT_EQ(big->gameObject().rectTransform()->sizeDelta, (Vec2{200, 100}));
    ASSERT_TRUE(big->find("Knob") && big->find("Extra"));
    EXPECT_TRUE(big->find("Extra")->isRect());

    ContentProbe* panelProbe = probeAt(&panel->gameObject());
    ContentProbe* bigProbe = probeAt(&big->gameObject());
    ContentProbe* knobProbe = probeAt(&big->find("Knob")->gameObject());
    ASSERT_TRUE(panelProbe && bigProbe && knobProbe);
    // The references were written as paths in JSON and are compared here as addresses, which shows
    // that each reached the object built for this scene.
    EXPECT_EQ(panelProbe->other.get(), &world);
    EXPECT_EQ(panelProbe->peer.get(), knobProbe);  // a scene path into a prefab copy
    EXPECT_EQ(panelProbe->picture, pack->sprite("photos/photo"));
    EXPECT_EQ(bigProbe->peer.get(), knobProbe);  // the resource's own path, from its original root name
    EXPECT_EQ(bigProbe->data, pack->record("items/apple"));
    EXPECT_EQ(knobProbe->sound, pack->clip("beep"));
    // Pressed while everything is still asleep: the event's target is bound during staging and
    // does not wait for awake().
    bigProbe->onPress.invoke();
    EXPECT_EQ(knobProbe->pressed, 1);

    EXPECT_EQ(bigProbe->awakeCalls, 0);
    // Entering wakes the active objects and makes the tree reachable by path, which is why the
    // path lookup is tested only after it.
    detail::Staging::enterRoots(engine, roots);
    EXPECT_EQ(bigProbe->awakeCalls, 1);
    EXPECT_EQ(panelProbe->awakeCalls, 0);  // inactive: sleeps until shown
    EXPECT_EQ(engine.findByPath("Canvas/Big/Knob"), &knobProbe->gameObject());
}

TEST(ContentPack, InstantiatesResourcesAsLiveCopies) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    Engine engine;
    GameObject* w = pack->instantiate(engine, "Things/Widget");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name(), "Widget");
    EXPECT_EQ(w->tag(), "Goal");
    EXPECT_EQ(engine.sceneRoots(), (std::vector<GameObject*>{w}));  // nothing else left behind
    ContentProbe* root = probeAt(w);
    ContentProbe* knob = probeAt(&w->transform().find("Knob")->gameObject());
    ASSERT_TRUE(root && knob);
    // Unlike a staged scene, an instance is live when the call returns: its awake() has already
    // run once.
    EXPECT_EQ(root->awakeCalls, 1);
    EXPECT_EQ(root->peer.get(), knob);  // points into the copy, not at the discarded original
    root->onPress.invoke();
    EXPECT_EQ(knob->pressed, 1);

    GameObject& shelf = engine.createObject("Shelf");
    shelf.setActive(false);
    // With a parent given, the copy hangs below it and takes its activity from there. The widget
    // itself is active, yet it wakes only when the shelf does.
    GameObject* second = pack->instantiate(engine, "Things/Widget", &shelf.transform());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->transform().parent(), &shelf.transform());
    EXPECT_EQ(probeAt(second)->awakeCalls, 0);  // under an inactive parent it sleeps
    shelf.setActive(true);
    EXPECT_EQ(probeAt(second)->awakeCalls, 1);

    // Created just before the failing call. instantiate() takes no error list, so a missing
    // resource is reported through the log and a null result.
    LogCapture log;
    EXPECT_EQ(pack->instantiate(engine, "Things/Nope"), nullptr);
    EXPECT_TRUE(log.containsError("resources/Things/Nope.json: missing file")) << log.errors().size();
}

TEST(ContentPack, ReportsEachSceneProblemAtItsPlace) {
    struct Case {
        std::string scene;
        std::string file, path, message;
    };
    const std::string T = "scenes/T.json";
    std::string manyImages, manyChildren;
    // One more than each limit allows: 65 components against 64 and, below, 1001 children against
    // 1000. The comma goes before every item but the first.
    for (int i = 0; i < 65; ++i) manyImages += std::string(i ? "," : "") + R"({"type": "Image"})";
    for (int i = 0; i < 1001; ++i) manyChildren += std::string(i ? "," : "") + R"({"name": "C"})";
    std::string deep = R"({"name": "A"})", deepPath = "$.objects[0]";
    // Wraps the object 150 times, which gives 151 levels. The expected path goes down 101 times
    // from the top object, to the first one past the limit of 100. The 49 levels below it must not
    // add errors of their own.
    for (int i = 0; i < 150; ++i) deep = R"({"name": "A", "children": [)" + deep + "]}";
    for (int i = 0; i < 101; ++i) deepPath += ".children[0]";
    // Each scene holds one mistake. Text that cannot be parsed has an empty path and a position in
    // the message: in {"objects": [} the stray brace is character 14. In the deep list, the object
    // and its list are levels 1 and 2 and the extra brackets start at column 14, so column 524
    // opens level 513, one past the limit. 1e39 fits a double but not a float, so it is reported
    // at its field; 2e400 does not fit a double either and already fails in parsing.
    const std::vector<Case> cases = {
        {R"({"objects": [)" + deep + "]}", T, deepPath, "objects are nested more than 100 deep"},
        {R"({"objects": [}")", T, "", "malformed JSON at line 1, column 14: syntax error"},
        {R"({"objects": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}", T, "",
         "nested more than 512 deep at line 1, column 524"},
        {R"({"objects": [{"name": "A", "transform": {"scale": [1e39, 1]}}]})", T, "$.objects[0].transform.scale[0]",
         "number 1e+39 is out of range for a number"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1, 2e400]}}]})", T, "",
         "number 2e400 at line 1, column 58 is out of range"},
        {R"({"objects": [{"name": "A", "rect": {"anchorMin": [-0.5, 0]}}]})", T, "$.objects[0].rect.anchorMin",
         "anchorMin [-0.5,0] is outside 0 to 1"},
        {R"({"objects": [{"name": "A", "rect": {"anchorMax": [1, 1.01]}}]})", T, "$.objects[0].rect.anchorMax",
         "anchorMax [1,1.01] is outside 0 to 1"},
        {R"({"objects": {}})", T, "$.objects", "expected a list of objects, found an object"},
        {R"({"objects": [{"tag": "Goal"}]})", T, "$.objects[0]", "missing \"name\""},
        {R"({"objects": [{"name": "A/B"}]})", T, "$.objects[0].name", "an object name cannot hold '/'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", T, "$.objects[0].colour", "unknown member \"colour\" of an object"},
        {R"({"objects": [{"name": "A", "rect": {}, "transform": {}}]})", T, "$.objects[0]", "\"rect\" or \"transform\", not both"},
        {R"({"objects": [{"name": "A", "rect": {"position": [1, 2]}}]})", T, "$.objects[0].rect.position",
         "unknown field \"position\" of rect"},
        {R"({"objects": [{"name": "A", "rect": {"sizeDelta": [1e30, 100]}}]})", T, "$.objects[0].rect.sizeDelta",
         "out of range: a rect's size and position are at most 100000 canvas units"},
        {R"({"objects": [{"name": "A", "rect": {"anchoredPosition": [0, -200000]}}]})", T,
         "$.objects[0].rect.anchoredPosition", "out of range"},
        {R"({"objects": [{"name": "A", "transform": {"scale": "big"}}]})", T, "$.objects[0].transform.scale",
         "expected a list of 2 or 3 numbers, found a string (\"big\")"},
        {R"({"objects": [{"name": "A", "tag": "Gaol"}]})", T, "$.objects[0].tag",
         "unknown tag \"Gaol\" (not in the tags of settings.json) (did you mean \"Goal\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", T, "$.objects[0].components[0].type",
         "use the object's \"transform\" or \"rect\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProb"}]}]})", T, "$.objects[0].components[0].type",
         "unknown component type \"ContentProb\" (did you mean \"ContentProbe\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "lable": "x"}]}]})", T,
         "$.objects[0].components[0].lable", "unknown field \"lable\" of ContentProbe (did you mean \"label\"?)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "label": "forbidden"}]}]})", T,
         "$.objects[0].components[0]", "label \"forbidden\" is not allowed"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "peer": "B"}]}, {"name": "B"}]})", T,
         "$.objects[0].components[0].peer", "object \"B\" has no ContentProbe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "other": "A/Nowhere"}]}]})", T,
         "$.objects[0].components[0].other", "no object at path \"A/Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "data": "n"}]}]})", T,
         "$.objects[0].components[0].data", "record \"n\" is a ContentNoteRecord, expected a ContentProbeRecord"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "sound": "boop"}]}]})", T,
         "$.objects[0].components[0].sound", "no clip \"boop\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "onPress": [{"target": "A", "component": "ContentProbe", "op": "Pres"}]}]}]})",
         T, "$.objects[0].components[0].onPress[0].op", "ContentProbe has no bindable operation \"Pres\""},
        {R"({"objects": [{"prefab": "Nope"}]})", T, "$.objects[0].prefab", "no resource \"Nope\""},
        {R"({"objects": [{"name": "A", "rect": {}, "components": [)" + manyImages + "]}]}", T, "$.objects[0].components",
         "an object may hold at most 64 components, not 65"},
        {R"({"objects": [{"name": "A", "children": [)" + manyChildren + "]}]}", T, "$.objects[0].children",
         "an object may hold at most 1000 children, not 1001"},
        {R"({"objects": [{"prefab": "Plain", "rect": {}}]})", T, "$.objects[0].rect", "the prefab's root has a \"transform\""},
        {R"({"objects": [{"prefab": "Loop"}]})", "resources/Loop.json", "$.children[0].prefab", "resource \"Loop\" contains itself"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's broken scene cannot leak into the next.
        auto files = basePack();
        files["scenes/T.json"] = c.scene;
        const auto problems = problemsOf(files);
        // Exactly one: a mistake must neither be reported twice nor set off follow-on errors
        // elsewhere. The list may be empty when this fails, hence the check before the first
        // problem is printed.
        ASSERT_EQ(problems.size(), 1u) << c.scene << "\n" << (problems.empty() ? "" : problems[0].str());
        EXPECT_EQ(problems[0].file, c.file) << c.scene;
        EXPECT_EQ(problems[0].path, c.path) << c.scene;
        // The table may hold just the telling part of a message, so it is searched for and not
        // compared whole.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.scene << "\n" << problems[0].message;
    }
}

TEST(ContentPack, ReportsEachPackFileProblemAtItsPlace) {
    struct Case {
        // Files to replace in the base pack or to add to it, as path and new text. One case needs
        // two files, because its mistake shows only when both are present.
        std::map<std::string, std::string> changes;
        std::string file, path, message;
    };
    // The byte strings give their length because several hold zero bytes, and a std::string built
    // from the bare pointer would end at the first of them.
    const std::string pngHead = std::string("\x89PNG\r\n\x1a\n", 8);
    // Several rows sit right at a limit. The record's value is an int, so 2147483648 is one more
    // than it can hold. 18446744073709551615 is the largest unsigned 64-bit number and would turn
    // into -1 if it were merely converted. 4096 x 4097 pixels is too tall by a single row. The
    // LICENSE.md row must give one error, for the reference: the file itself is passed over
    // without complaint, and it does not become a picture either.
    const std::vector<Case> cases = {
        {{{"build.json", R"({"scenes": [{"index": 0, "name": "T", "file": "scenes/T.json"}, {"index": 1, "name": "T", "file": "scenes/T.json"}]})"}},
         "build.json", "$.scenes[1].name", "duplicate scene name \"T\" (also at $.scenes[0])"},
        {{{"build.json", R"({"scenes": [{"index": 0, "name": "T", "file": "scenes/T.json"}, {"index": -2, "name": "U", "file": "scenes/T.json"}]})"}},
         "build.json", "$.scenes[1].index", "build index -2 is negative"},
        {{{"build.json", R"({"scenes": [{"index": 0, "name": "T", "file": "../T.json"}]})"}}, "build.json",
         "$.scenes[0].file", "is not a path inside the pack"},
        {{{"settings.json", R"({"tags": ["Goal"], "fixedDeltaTime": 0})"}}, "settings.json", "$.fixedDeltaTime",
         "must be above 0"},
        {{{"settings.json", R"({"tags": ["Goal"], "defaultFont": "andika"})"}}, "settings.json", "$.defaultFont",
         "no font \"andika\""},
        {{{"settings.json", R"({"tags": ["Goal"], "tag": []})"}}, "settings.json", "$.tag",
         "unknown member \"tag\" of the settings (did you mean \"tags\"?)"},
        {{{"records/x.json", R"({"type": "Nope"})"}}, "records/x.json", "$.type", "unknown record type \"Nope\""},
        {{{"records/x.json", R"({"value": 1})"}}, "records/x.json", "$.type", "missing \"type\""},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "valeu": 1})"}}, "records/x.json", "$.valeu",
         "unknown field \"valeu\" of ContentProbeRecord (did you mean \"value\"?)"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "value": 1e10})"}}, "records/x.json", "$.value",
         "number 10000000000.0 is out of range for an integer"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "value": 18446744073709551615})"}}, "records/x.json",
         "$.value", "number 18446744073709551615 is out of range for an integer"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "value": 2147483648})"}}, "records/x.json", "$.value",
         "number 2147483648 is out of range for an integer"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "value": 2.5})"}}, "records/x.json", "$.value",
         "expected an integer, found a number (2.5)"},
        {{{"build.json", R"({"scenes": [{"index": 1e400, "name": "T", "file": "scenes/T.json"}]})"}}, "build.json", "",
         "number 1e400 at line 1, column 23 is out of range"},
        {{{"settings.json", R"({"fixedDeltaTime": 1e-400e5})"}}, "settings.json", "", "malformed JSON at line 1"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "next": "n"})"}}, "records/x.json", "$.next",
         "record \"n\" is a ContentNoteRecord, expected a ContentProbeRecord"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "picture": "nothing"})"}}, "records/x.json", "$.picture",
         "no picture \"nothing\""},
        {{{"pictures/a.gif", "GIF89a"}}, "pictures/a.gif", "", "unsupported picture file type \".gif\""},
        {{{"pictures/a.png", "hello"}}, "pictures/a.png", "", "not a PNG or JPEG file"},
        {{{"pictures/a.png", pngHead}}, "pictures/a.png", "", "bad PNG header"},
        {{{"pictures/a.jpg", std::string("\xFF\xD8\xFF\xD9", 4)}}, "pictures/a.jpg", "", "bad JPEG header"},
        // A header may claim any size in a hundred bytes: too big to decode is too big to load.
        {{{"pictures/a.png", pngHead + std::string("\0\0\0\x0DIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 21)}},
         "pictures/a.png", "", "the picture is 30000 x 30000 pixels, more than the 4096 x 4096"},
        {{{"pictures/a.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 12)}}, "pictures/a.jpg", "",
         "the picture is 65535 x 65535 pixels"},
        {{{"pictures/a.png", pngHead + std::string("\0\0\0\x0DIHDR\0\0\x10\x00\0\0\x10\x01\x08\x06\0\0\0", 21)}},
         "pictures/a.png", "", "4096 x 4097 pixels"},
        {{{"clips/a.wav", "RIFF"}}, "clips/a.wav", "", ""},  // the reason is the clip reader's
        {{{"clips/a.mp3", "ID3"}}, "clips/a.mp3", "", "unsupported clip file type \".mp3\" (use .wav, .ogg)"},
        {{{"pictures/LICENSE.md", "notes are not content"}, {"records/x.json", R"({"type": "ContentProbeRecord", "picture": "LICENSE"})"}},
         "records/x.json", "$.picture", "no picture \"LICENSE\""},
    };
    for (const Case& c : cases) {
        auto files = basePack();
        // Replaces the base file when the path already exists in the map and adds a new one
        // otherwise.
        for (const auto& [k, v] : c.changes) files[k] = v;
        const auto problems = problemsOf(files);
        ASSERT_EQ(problems.size(), 1u) << c.file << " " << c.message << "\n" << (problems.empty() ? "" : problems[0].str());
        EXPECT_EQ(problems[0].file, c.file) << c.message;
        EXPECT_EQ(problems[0].path, c.path) << c.message;
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST(ContentPack, FilesThatAreNotContentAreReportedAndNeverRead) {
    // Targets for the links below. The first is not valid JSON, so if it were read, a parser's
    // message might quote it, and the marker in it would show up in an error text.
    TempPack outside({{"secret.json", "SECRET-BYTES {"}, {"folder/Thing.json", R"({"name": "Thing"})"}});
    auto files = basePack();
    // The link Out.json is named in the build list on purpose: being listed does not make it
    // acceptable.
    files["build.json"] = R"({"scenes": [{"index": 0, "name": "T", "file": "scenes/T.json"},
                                         {"index": 1, "name": "Out", "file": "scenes/Out.json"}]})";
    TempPack tmp(files);
    const fs::path dir = tmp.dir(), away = outside.dir();
    // The base pack has no pictures, so this folder must be made before a link can be put in it.
    // The others exist because files were written there.
    fs::create_directories(dir / "pictures");
    ASSERT_EQ(::mkfifo((dir / "scenes" / "Pipe.json").c_str(), 0600), 0);  // reading it would wait for ever
    fs::create_symlink(away / "secret.json", dir / "scenes" / "Out.json");
    fs::create_symlink(away / "secret.json", dir / "records" / "secret.json");
    // A device that delivers zeros without end, so an attempt to read it whole would never finish.
    fs::create_symlink("/dev/zero", dir / "pictures" / "zero.png");
    fs::create_directory_symlink(away / "folder", dir / "resources" / "Away");
    fs::create_symlink(dir / "scenes" / "T.json", dir / "scenes" / "Alias.json");  // a link inside is content

    std::vector<ContentError> errors;
    auto pack = ContentPack::load(tmp.dir(), errors);
    // Refused files are reported but do not stop the pack; everything else in it stays usable.
    ASSERT_TRUE(pack);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& e : errors) {
        found.emplace_back(fs::path(e.file).lexically_relative(dir).generic_string(), e.message);
        // Holds for every error, not just the one about the linked file: no message may repeat
        // what stands in a file outside the pack.
        EXPECT_EQ(e.str().find("SECRET"), std::string::npos) << e.str();
    }
    const std::string outsideMessage = "a link that leads outside the pack; it is not read";
    // The whole list is compared, so the order counts: pictures, scenes, resources, records, and
    // by name within the scenes. The folder link gives one error for itself and none for the file
    // inside it.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"pictures/zero.png", outsideMessage},
                         {"scenes/Out.json", outsideMessage},
                         {"scenes/Pipe.json", "not a regular file"},
                         {"resources/Away", outsideMessage},
                         {"records/secret.json", outsideMessage},
                     }));
    // The refused link and the pipe are missing from the list although their names end in .json.
    EXPECT_EQ(pack->sceneFiles(), (std::vector<std::string>{"scenes/Alias.json", "scenes/T.json"}));
    // The folder behind the link was not entered, so the valid resource file in it is unknown to
    // the pack.
    EXPECT_FALSE(pack->hasResource("Away/Thing"));
    EXPECT_EQ(pack->record("secret"), nullptr);
}

TEST(ContentPack, LongNamesAndLongListsOfErrorsStayReadable) {
    // A 1 MB name: no suggestion is sought for it, and it is echoed cut short.
    const std::string huge(1 << 20, 'q');
    auto files = basePack();
    // The name is used twice, as a member of the object and as a component type, so the cut is
    // tested in two different messages.
    files["scenes/T.json"] =
        R"({"objects": [{"name": "A", ")" + huge + R"(": 1, "components": [{"type": ")" + huge + R"("}]}]})";
    auto problems = problemsOf(files);
    ASSERT_EQ(problems.size(), 2u);
    for (const auto& e : problems) {
        EXPECT_LT(e.str().size(), 300u) << e.str().substr(0, 300);
        // The shortened name ends in an ellipsis followed by the closing quote. Together with the
        // size limit above, this shows that the name itself was cut and not the end of the
        // message.
        EXPECT_NE(e.message.find("qqq…\""), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("did you mean"), std::string::npos) << e.message;
    }

    // A list of 100,000 bad entries: the first few dozen errors, then how many more; other files
    // still have theirs.
    std::string tags = "[1";
    // The list already starts with one entry, so counting from 1 gives 100,000 in all. Each is a
    // number where a tag must be text, so each is an error.
    for (int i = 1; i < 100000; ++i) tags += ",1";
    files = basePack();
    files["settings.json"] = R"({"tags": )" + tags + "]}";
    files["records/x.json"] = R"({"type": "Nope"})";
    problems = problemsOf(files);
    // The listed errors of settings.json, one entry that counts the rest, and the single error of
    // the record file, which has a count of its own and is not crowded out.
    ASSERT_EQ(problems.size(), kMaxErrorsPerFile + 2);
    EXPECT_EQ(problems[0].path, "$.tags[0]");
    EXPECT_EQ(problems[kMaxErrorsPerFile - 1].path, "$.tags[" + std::to_string(kMaxErrorsPerFile - 1) + "]");
    const ContentError& more = problems[kMaxErrorsPerFile];
    EXPECT_EQ(more.file, "settings.json");
    EXPECT_EQ(more.message, "and " + std::to_string(100000 - kMaxErrorsPerFile) + " more errors in this file");
    // The counting entry must be blocking like the errors it stands for, so code that looks only
    // for blocking errors does not miss them.
    EXPECT_TRUE(more.blocking);
    EXPECT_EQ(problems.back().file, "records/x.json");

    // Counting errors into that entry never hides that a later staging of the same file fails.
    files = basePack();
    std::string members;
    // A hundred unknown members, m0 to m99, more than are listed for one file, so the first
    // staging already ends in a counting entry.
    for (int i = 0; i < 100; ++i) members += ", \"m" + std::to_string(i) + "\": 1";
    files["scenes/T.json"] = R"({"objects": [{"name": "A")" + members + "}]}";
    TempPack tmp(files);
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(tmp.dir(), errors);
    ASSERT_TRUE(pack);
    Engine engine;
    std::vector<GameObject*> roots;
    EXPECT_FALSE(detail::Staging::stageScene(*pack, engine, "scenes/T.json", roots, errors));
    const std::size_t reported = errors.size();
    // The file has used up its list by now, so this staging adds no entry. It must still return
    // false, which means that success cannot be judged by whether the error list grew.
    EXPECT_FALSE(detail::Staging::stageScene(*pack, engine, "scenes/T.json", roots, errors));
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(errors.size(), reported);
    // Both stagings found the same 100 errors. Of these 200, the first kMaxErrorsPerFile have
    // entries of their own and the rest were counted here.
    EXPECT_EQ(errors.back().more, 2 * 100 - kMaxErrorsPerFile);
}

// A pack loads without parsing its scenes: a scene's file is read when the scene is built, its
// problems are reported then, and its parsed document is let go once built (read again next time).
TEST(ContentPack, ScenesAreParsedWhenBuiltAndLetGoAfter) {
    auto files = basePack();
    files["build.json"] = R"({"scenes": [{"index": 0, "name": "T", "file": "scenes/T.json"},
                                         {"index": 1, "name": "Broken", "file": "scenes/Broken.json"}]})";
    files["scenes/T.json"] = R"({"objects": [{"name": "First"}]})";
    files["scenes/Broken.json"] = R"({"objects": [})";
    TempPack tmp(files);
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(tmp.dir(), errors);
    ASSERT_TRUE(pack);
    // Scenes/Broken.json is in the build list and malformed, yet nothing is reported before it is
    // built.
    EXPECT_TRUE(errors.empty()) << errors.front().str();  // nothing built, nothing parsed

    Engine engine;
    std::vector<GameObject*> roots;
    EXPECT_FALSE(detail::Staging::stageScene(*pack, engine, "scenes/Broken.json", roots, errors));
    ASSERT_EQ(errors.size(), 1u);
    // Searching from position 0 only makes this a check of the beginning. The position is that of
    // the closing brace, which follows the 13 characters up to the open bracket.
    EXPECT_EQ(errors[0].message.rfind("malformed JSON at line 1, column 14", 0), 0u) << errors[0].message;

    // Returns an empty name when staging fails, which matches neither expected value. The name is
    // copied before the roots are discarded, because the object is gone after that.
    auto firstRootOfT = [&] {
        std::string name;
        if (detail::Staging::stageScene(*pack, engine, "scenes/T.json", roots, errors) && !roots.empty()) {
            name = roots[0]->name();
            detail::Staging::discardRoots(engine, roots);
        }
        return name;
    };
    EXPECT_EQ(firstRootOfT(), "First");
    // The document was let go: building the scene again reads the file as it is now.
    std::ofstream(fs::path(tmp.dir()) / "scenes/T.json", std::ios::trunc) << R"({"objects": [{"name": "Second"}]})";
    // The file was rewritten with the pack still loaded and the same engine in use, so the new
    // name can come only from reading the file again.
    EXPECT_EQ(firstRootOfT(), "Second");
    // Still just the error from the broken scene: the two good builds in between added none.
    EXPECT_EQ(errors.size(), 1u);
}

// A run's start (Parsing::WhenUsed) reads no record file and no clip: each is read when it is first
// asked for, records that refer to each other still find each other, and a problem found then is
// logged as the same content error the load reports, once, with a safe result (no record, a clip of
// no length).
TEST(ContentPack, RecordsAndClipLengthsAreReadWhenFirstAskedFor) {
    {
        std::vector<ContentError> errors;
        auto pack = ContentPack::load(kObjectsPack, errors, ContentPack::Parsing::WhenUsed);
        ASSERT_TRUE(pack);
        EXPECT_TRUE(errors.empty()) << errors.front().str();
        const AudioClip* beep = pack->clip("beep");
        ASSERT_TRUE(beep);
        // unread() only looks and does not cause the read. The next line needs the number, and
        // that use opens the file. The clip is const throughout, so the length is filled in behind
        // a const pointer.
        EXPECT_TRUE(beep->length.unread());
        EXPECT_NEAR(beep->length, 0.1, 1e-6);
        EXPECT_FALSE(beep->length.unread());
        // Asked for second, banana was already read as apple's "next": the cycle closes.
        const auto* apple = pack->record<ContentProbeRecord>("items/apple");
        const auto* banana = pack->record<ContentProbeRecord>("items/banana");
        ASSERT_TRUE(apple && banana);
        EXPECT_EQ(apple->next, banana);
        EXPECT_EQ(banana->next, apple);
        EXPECT_EQ(banana->value, 2);
        // The typed lookup reads the note now, and its item is the banana record handed out
        // before, not a second copy.
        EXPECT_EQ(pack->record<ContentNoteRecord>("notes/hello")->item, banana);
        EXPECT_EQ(pack->record("items/cherry"), nullptr);
        EXPECT_EQ(pack->recordIds(), (std::vector<std::string>{"items/apple", "items/banana", "notes/hello"}));
        // Listing the ids of a pack none of whose records was read yet reads them all.
        auto fresh = ContentPack::load(kObjectsPack, errors, ContentPack::Parsing::WhenUsed);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->unreadRecords(), 3u);
        EXPECT_EQ(fresh->recordIds(), (std::vector<std::string>{"items/apple", "items/banana", "notes/hello"}));
        // The listing left nothing unread, so the lookup below uses records that are already
        // there.
        EXPECT_EQ(fresh->unreadRecords(), 0u);
        // Compared within the same pack: each loaded pack has records of its own, so apple from
        // the first pack would be a different object.
        EXPECT_EQ(fresh->record<ContentProbeRecord>("items/banana")->next, fresh->record("items/apple"));
    }
    struct Case {
        std::string file, text;
        bool recordKept;  // a record with a bad field is there, without it; a file that is no record is not
    };
    const Case cases[] = {
        {"records/x.json", R"({"type": "Nope"})", false},
        {"records/x.json", R"({"type": "ContentProbeRecord", "value": 1, "next": "n"})", true},
        {"records/x.json", R"({"type": "ContentProbeRecord", "picture": "nothing"})", true},
        {"records/x.json", R"({"type": "ContentProbeRecord", )", false},
        {"clips/x.wav", "RIFF", false},
        {"clips/x.ogg", "OggS and then nothing a page needs", false},
    };
    for (const Case& c : cases) {
        auto files = basePack();
        files[c.file] = c.text;
        TempPack tmp(files);
        std::vector<ContentError> atLoad;
        // Loaded eagerly only to learn the expected error text. Both loads use the same folder, so
        // the file paths in their messages agree and can be compared in full.
        ASSERT_TRUE(ContentPack::load(tmp.dir(), atLoad, ContentPack::Parsing::AtLoad));
        ASSERT_EQ(atLoad.size(), 1u) << c.text;

        std::vector<ContentError> atStart;
        auto pack = ContentPack::load(tmp.dir(), atStart, ContentPack::Parsing::WhenUsed);
        ASSERT_TRUE(pack);
        EXPECT_TRUE(atStart.empty()) << c.text << ": " << atStart.front().str();
        LogCapture log;
        // Asks twice on purpose. The second answer must be the same as the first, and the log
        // check after the loop allows one entry in all, so a failed read has to be remembered and
        // not tried and logged again.
        for (int asked = 0; asked < 2; ++asked) {
            if (c.file.starts_with("clips/")) {
                const AudioClip* clip = pack->clip("x");
                ASSERT_TRUE(clip);
                // The cast turns the length into a number, which is what makes the clip's file be
                // read. The clip itself exists even when its file is damaged.
                EXPECT_EQ(static_cast<double>(clip->length), 0.0) << c.text;
            } else {
                EXPECT_EQ(pack->record<ContentProbeRecord>("x") != nullptr, c.recordKept) << c.text;
            }
        }
        // The list is compared whole, so the message must match the eager load's word for word and
        // nothing else may be logged as an error.
        EXPECT_EQ(log.errors(), std::vector<std::string>{atLoad[0].str()}) << c.text;
    }
}

TEST(ContentPack, NoBuildListNoPack) {
    // The build list is the one file a pack cannot do without. In each case there must be no pack
    // and one error about build.json; the other files that these small packs lack are not
    // mentioned.
    for (const auto& [name, files] : std::vector<std::pair<std::string, std::map<std::string, std::string>>>{
             {"missing build.json", {{"settings.json", "{}"}}},
             {"malformed build.json", {{"build.json", "{\"scenes\": [\n  {\"index\": 0,,}]}"}}},
             {"build.json not an object", {{"build.json", "[]"}}},
         }) {
        TempPack tmp(files);
        std::vector<ContentError> errors;
        EXPECT_EQ(ContentPack::load(tmp.dir(), errors), nullptr) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_TRUE(errors[0].file.ends_with("build.json")) << name;
    }
    TempPack tmp(std::map<std::string, std::string>{{"build.json", "{\"scenes\": [\n  {\"index\": 0,,}]}"}});
    std::vector<ContentError> errors;
    ContentPack::load(tmp.dir(), errors);
    ASSERT_EQ(errors.size(), 1u);
    // Lines and columns count from 1. On the second line, two spaces and {"index": 0 take 13
    // characters, the first comma is the 14th and the one too many is the 15th.
    EXPECT_NE(errors[0].message.find("line 2, column 15"), std::string::npos) << errors[0].message;

    // load() adds to the list it is given, so the earlier error has to go before the count below.
    errors.clear();
    EXPECT_EQ(ContentPack::load("/nonexistent/pack", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The whole text is compared: when the folder itself is missing there is no JSON path, just
    // the folder, a colon and the message.
    EXPECT_EQ(errors[0].str(), "/nonexistent/pack: no content pack folder here");
}

}  // namespace
