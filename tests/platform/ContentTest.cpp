// Content packs: records, pictures and clips; objects built from scene and resource files; every
// problem reported at its file and JSON path.
#include <gtest/gtest.h>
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

// A record with one field of each kind the tests need: a plain value, a link to another record of
// its own type, which makes cycles possible, and a picture.
class ContentProbeRecord : public Record {
    DALAWA_TYPE(ContentProbeRecord, Record)
public:
    int value = 0;
    const ContentProbeRecord* next = nullptr;
    const Sprite* picture = nullptr;
};
DALAWA_REGISTER(ContentProbeRecord)
void ContentProbeRecord::reflect(TypeBuilder<ContentProbeRecord>& t) {
    // The names given here are the JSON keys, and the member's type decides how the value is read:
    // a number for value, a record id for next, a picture id for picture.
    t.field("value", &ContentProbeRecord::value);
    t.field("next", &ContentProbeRecord::next);
    t.field("picture", &ContentProbeRecord::picture);
}

// A second record type, so that a reference to a record of the wrong type can be tried as well as
// a good one.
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

class ContentProbe : public Component {
    DALAWA_TYPE(ContentProbe, Component)
public:
    std::string label;
    const Sprite* picture = nullptr;
    const AudioClip* sound = nullptr;
    // Both references are written in JSON as object paths. This one takes the object itself; peer
    // also requires a ContentProbe on it, and an object without one is a reported problem.
    Ref<GameObject> other;
    Ref<ContentProbe> peer;
    const ContentProbeRecord* data = nullptr;
    Event onPress;
    // Tells sleeping objects from awake ones: it stays 0 while an object is staged or inactive and
    // becomes 1 when the object wakes.
    int awakeCalls = 0;
    int pressed = 0;

    void Press() { ++pressed; }
    // The component's own check on its loaded fields. The text says nothing about the place; the
    // loader adds the file and the path of the component, as in "$.objects[0].components[0]".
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
    // Makes Press available to events under this name. An onPress entry in JSON that names an
    // unregistered operation, such as "Pres", is reported.
    t.op("Press", &ContentProbe::Press);
}

const std::string kObjectsPack = std::string(DALAWA_TEST_DIR) + "/platform/fixtures/packs/objects";

// Turns every load error into a test failure with its text. The result can still be null, so
// callers assert it before use.
std::unique_ptr<ContentPack> loadClean(const std::string& dir) {
    std::vector<ContentError> errors;
    auto pack = ContentPack::load(dir, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.str();
    return pack;
}

// Passes null through, so a test can look up several probes first and then assert them together.
ContentProbe* probeAt(const GameObject* o) { return o ? o->getComponent<ContentProbe>() : nullptr; }

// A pack written to a temporary folder, removed again at the end of the test.
class TempPack {
public:
    explicit TempPack(const std::map<std::string, std::string>& files) {
        static int counter = 0;
        // The process id separates test programs running side by side, the counter separates packs
        // made within one of them.
        dir_ = (fs::temp_directory_path() / ("dalawa-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter))).string();
        // Clears what an interrupted run with the same process id may have left, since a stray
        // file would be loaded as part of the pack.
        fs::remove_all(dir_);
        for (const auto& [rel, text] : files) {
            const fs::path p = fs::path(dir_) / rel;
            // Keys such as "records/n.json" name subfolders, which an output stream does not
            // create.
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << text;
        }
    }
    ~TempPack() { fs::remove_all(dir_); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// The ground every problem case starts from; used as it is, it gives no problems. Loop contains
// itself, but that is reported only once a scene uses it. Plain has a "transform" for the rect
// clash, and record n has the wrong type for a ContentProbeRecord reference.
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
    TempPack tmp(files);
    std::vector<ContentError> errors;
    // Loading and staging write to the same list, so a case need not say at which of the two steps
    // its mistake is found.
    auto pack = ContentPack::load(tmp.dir(), errors);
    // Without a pack there is no scene to build, and the load errors are the whole result.
    if (pack) {
        Engine engine;
        std::vector<GameObject*> roots;
        // The built objects are thrown away without being entered: just the errors matter here,
        // and no awake should run.
        if (detail::Staging::stageScene(*pack, engine, "scenes/T.json", roots, errors))
            detail::Staging::discardRoots(engine, roots);
    }
    std::vector<ContentError> out;
    // Keyed by file, path and message, so a problem that is reported more than once counts once,
    // while two different problems at the same place both stay.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : errors)
        if (seen.insert({e.file, e.path, e.message}).second) {
            // Cuts off the temporary folder, which differs from run to run, so that the result can
            // be compared with plain names such as "scenes/T.json".
            e.file = fs::path(e.file).lexically_relative(tmp.dir()).generic_string();
            out.push_back(e);
        }
    return out;
}

TEST(ContentPack, ReadsRecordsThatReferToEachOther) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    // A record's id is its path under the records folder without ".json", subfolders included.
    const auto* apple = pack->record<ContentProbeRecord>("items/apple");
    const auto* banana = pack->record<ContentProbeRecord>("items/banana");
    const auto* note = pack->record<ContentNoteRecord>("notes/hello");
    ASSERT_TRUE(apple && banana && note);
    EXPECT_EQ(apple->id, "items/apple");
    EXPECT_EQ(apple->name(), "apple");
    EXPECT_EQ(apple->value, 1);
    EXPECT_EQ(apple->next, banana);  // a cycle: both exist before either is read
    EXPECT_EQ(banana->next, apple);
    // Compares pointers, not contents: the record's field and the lookup must lead to the same
    // picture in the pack.
    EXPECT_EQ(apple->picture, pack->sprite("dot"));
    EXPECT_EQ(banana->picture, pack->sprite("photos/photo"));
    EXPECT_EQ(note->item, banana);
    EXPECT_EQ(pack->record<ContentNoteRecord>("items/apple"), nullptr);  // typed access checks the type
    EXPECT_EQ(pack->recordIds(), (std::vector<std::string>{"items/apple", "items/banana", "notes/hello"}));
}

TEST(Record, NameIsTheLastPartOfItsId) {
    // An id without a slash is its own name, and an empty id gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"things/apple", "apple"}, {"apple", "apple"}, {"a/b/Fap22_2", "Fap22_2"}, {"", ""}};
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
    EXPECT_EQ(std::make_pair(dot->width, dot->height), std::make_pair(3, 2));      // PNG IHDR
    EXPECT_EQ(std::make_pair(photo->width, photo->height), std::make_pair(5, 4));  // JPEG SOF
    // The extension belongs to the path and not to the id, so a PNG and a JPEG are looked up in
    // the same way.
    EXPECT_TRUE(photo->path.ends_with("packs/objects/pictures/photos/photo.jpg")) << photo->path;
    EXPECT_TRUE(fs::exists(photo->path));
    const AudioClip* beep = pack->clip("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "beep");
    EXPECT_NEAR(beep->length, 0.1, 1e-6);
    EXPECT_TRUE(fs::exists(beep->path));
    // The subfolder is part of the id: "photo" does not find "photos/photo".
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
    ASSERT_TRUE(detail::Staging::stageScene(*pack, engine, "scenes/Start.json", roots, errors));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(engine.sceneRoots().empty());  // staged: invisible until entered
    GameObject& canvas = *roots[0];
    GameObject& world = *roots[1];

    Transform* panel = canvas.transform().find("Panel");
    Transform* big = canvas.transform().find("Big");
    ASSERT_TRUE(panel && big);
    EXPECT_TRUE(panel->isRect());  // a child of a rect object is a rect object
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->gameObject().rectTransform()->anchoredPosition, (Vec2{10, 20}));
    EXPECT_FALSE(world.transform().isRect());
    EXPECT_EQ(world.transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(world.transform().localScale(), (Vec3{2, 2, 0}));  // two numbers: z is 0
    // The same rule on the other side: a child of a plain object gets a plain transform.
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
    // Panel is under the first root and refers to the second, so references have to be resolved
    // after all objects of the scene exist.
    EXPECT_EQ(panelProbe->other.get(), &world);
    EXPECT_EQ(panelProbe->peer.get(), knobProbe);  // a scene path into a prefab copy
    EXPECT_EQ(panelProbe->picture, pack->sprite("photos/photo"));
    EXPECT_EQ(bigProbe->peer.get(), knobProbe);  // the resource's own path, from its original root name
    EXPECT_EQ(bigProbe->data, pack->record("items/apple"));
    EXPECT_EQ(knobProbe->sound, pack->clip("beep"));
    // Calls Press on the Knob through the binding. It works on staged objects, so bindings are
    // complete before anything wakes.
    bigProbe->onPress.invoke();
    EXPECT_EQ(knobProbe->pressed, 1);

    // Staging runs no awake. Entering the roots does, and just for objects that are active.
    EXPECT_EQ(bigProbe->awakeCalls, 0);
    detail::Staging::enterRoots(engine, roots);
    EXPECT_EQ(bigProbe->awakeCalls, 1);
    EXPECT_EQ(panelProbe->awakeCalls, 0);  // inactive: sleeps until shown
    // In scene paths a prefab copy goes by the name the scene gave it, here "Big".
    EXPECT_EQ(engine.findByPath("Canvas/Big/Knob"), &knobProbe->gameObject());
}

TEST(ContentPack, InstantiatesResourcesAsLiveCopies) {
    auto pack = loadClean(kObjectsPack);
    ASSERT_TRUE(pack);
    Engine engine;
    // Without a parent the copy becomes a scene root and is awake when the call returns.
    GameObject* w = pack->instantiate(engine, "Things/Widget");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name(), "Widget");
    EXPECT_EQ(w->tag(), "Goal");
    EXPECT_EQ(engine.sceneRoots(), (std::vector<GameObject*>{w}));  // nothing else left behind
    ContentProbe* root = probeAt(w);
    ContentProbe* knob = probeAt(&w->transform().find("Knob")->gameObject());
    ASSERT_TRUE(root && knob);
    EXPECT_EQ(root->awakeCalls, 1);
    EXPECT_EQ(root->peer.get(), knob);  // points into the copy, not at the discarded original
    root->onPress.invoke();
    EXPECT_EQ(knob->pressed, 1);

    GameObject& shelf = engine.createObject("Shelf");
    // Must come before the copy is made; under an active shelf it would wake at once and the 0
    // below would fail.
    shelf.setActive(false);
    GameObject* second = pack->instantiate(engine, "Things/Widget", &shelf.transform());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->transform().parent(), &shelf.transform());
    EXPECT_EQ(probeAt(second)->awakeCalls, 0);  // under an inactive parent it sleeps
    shelf.setActive(true);
    // Showing the parent gives the sleeping copy its one awake.
    EXPECT_EQ(probeAt(second)->awakeCalls, 1);

    // Has to exist before the failing call. instantiate takes no error list, so it reports a
    // missing resource through the log and returns null.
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
    // Built from the inside out: the innermost object plus 150 wrappers make 151 levels. The first
    // object counts as depth 0, so the one 101 children further down is the first beyond 100. The
    // path names that object, and the 49 below it bring no further reports.
    std::string deep = R"({"name": "A"})", deepPath = "$.objects[0]";
    for (int i = 0; i < 150; ++i) deep = R"({"name": "A", "children": [)" + deep + "]}";
    for (int i = 0; i < 101; ++i) deepPath += ".children[0]";
    // Each case replaces the scene file and holds one mistake. Columns count from 1: in
    // {"objects": [} the closing brace is character 14, where the JSON stops making sense.
    const std::vector<Case> cases = {
        {R"({"objects": [)" + deep + "]}", T, deepPath, "objects are nested more than 100 deep"},
        {R"({"objects": [}")", T, "", "malformed JSON at line 1, column 14: syntax error"},
        {R"({"objects": {}})", T, "$.objects", "expected a list of objects, found an object"},
        {R"({"objects": [{"tag": "Goal"}]})", T, "$.objects[0]", "missing \"name\""},
        {R"({"objects": [{"name": "A/B"}]})", T, "$.objects[0].name", "an object name cannot hold '/'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", T, "$.objects[0].colour", "unknown member \"colour\" of an object"},
        {R"({"objects": [{"name": "A", "rect": {}, "transform": {}}]})", T, "$.objects[0]", "\"rect\" or \"transform\", not both"},
        {R"({"objects": [{"name": "A", "rect": {"position": [1, 2]}}]})", T, "$.objects[0].rect.position",
         "unknown field \"position\" of rect"},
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
        {R"({"objects": [{"prefab": "Plain", "rect": {}}]})", T, "$.objects[0].rect", "the prefab's root has a \"transform\""},
        {R"({"objects": [{"prefab": "Loop"}]})", "resources/Loop.json", "$.children[0].prefab", "resource \"Loop\" contains itself"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's scene cannot affect the next.
        auto files = basePack();
        files["scenes/T.json"] = c.scene;
        const auto problems = problemsOf(files);
        // Exactly one problem: a single mistake must not set off further messages. The assert also
        // protects the reads of problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.scene << "\n" << (problems.empty() ? "" : problems[0].str());
        EXPECT_EQ(problems[0].file, c.file) << c.scene;
        EXPECT_EQ(problems[0].path, c.path) << c.scene;
        // The file and the path must match exactly, the message just in part, so its wording may
        // grow around the expected text.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.scene << "\n" << problems[0].message;
    }
}

TEST(ContentPack, ReportsEachPackFileProblemAtItsPlace) {
    struct Case {
        // Files laid over the base pack by path. The map can hold several, for mistakes that need
        // two files to show, such as a record that refers to a picture.
        std::map<std::string, std::string> changes;
        std::string file, path, message;
    };
    // The eight-byte PNG signature with nothing after it. It is enough to be taken for a PNG, so
    // the complaint is about the header; "hello" in the same file is refused as neither PNG nor
    // JPEG.
    const std::string pngHead = std::string("\x89PNG\r\n\x1a\n", 8);
    // The LICENSE.md case shows that such a file in the pictures folder is skipped: it is neither
    // reported like a.gif nor turned into a picture, so the record's reference to it is the one
    // problem.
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
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "next": "n"})"}}, "records/x.json", "$.next",
         "record \"n\" is a ContentNoteRecord, expected a ContentProbeRecord"},
        {{{"records/x.json", R"({"type": "ContentProbeRecord", "picture": "nothing"})"}}, "records/x.json", "$.picture",
         "no picture \"nothing\""},
        {{{"pictures/a.gif", "GIF89a"}}, "pictures/a.gif", "", "unsupported picture file type \".gif\""},
        {{{"pictures/a.png", "hello"}}, "pictures/a.png", "", "not a PNG or JPEG file"},
        {{{"pictures/a.png", pngHead}}, "pictures/a.png", "", "bad PNG header"},
        {{{"pictures/a.jpg", std::string("\xFF\xD8\xFF\xD9", 4)}}, "pictures/a.jpg", "", "bad JPEG header"},
        {{{"clips/a.wav", "RIFF"}}, "clips/a.wav", "", ""},  // the reason is the clip reader's
        {{{"clips/a.mp3", "ID3"}}, "clips/a.mp3", "", "unsupported clip file type \".mp3\" (use .wav, .ogg)"},
        {{{"pictures/LICENSE.md", "notes are not content"}, {"records/x.json", R"({"type": "ContentProbeRecord", "picture": "LICENSE"})"}},
         "records/x.json", "$.picture", "no picture \"LICENSE\""},
    };
    for (const Case& c : cases) {
        auto files = basePack();
        // Replaces a file the base pack has, such as "build.json", or adds a new one, such as
        // "records/x.json".
        for (const auto& [k, v] : c.changes) files[k] = v;
        const auto problems = problemsOf(files);
        ASSERT_EQ(problems.size(), 1u) << c.file << " " << c.message << "\n" << (problems.empty() ? "" : problems[0].str());
        EXPECT_EQ(problems[0].file, c.file) << c.message;
        EXPECT_EQ(problems[0].path, c.path) << c.message;
        // An empty expected message is found in any text, so the clips/a.wav case checks the place
        // and the count but not the wording.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST(ContentPack, NoBuildListNoPack) {
    // The build list is the one file a pack cannot do without: absent, malformed or of the wrong
    // kind, it gives a null pack and a single error.
    for (const auto& [name, files] : std::vector<std::pair<std::string, std::map<std::string, std::string>>>{
             {"missing build.json", {{"settings.json", "{}"}}},
             {"malformed build.json", {{"build.json", "{\"scenes\": [\n  {\"index\": 0,,}]}"}}},
             {"build.json not an object", {{"build.json", "[]"}}},
         }) {
        TempPack tmp(files);
        std::vector<ContentError> errors;
        EXPECT_EQ(ContentPack::load(tmp.dir(), errors), nullptr) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        // The file name still has the temporary folder in front here, because these errors do not
        // go through problemsOf.
        EXPECT_TRUE(errors[0].file.ends_with("build.json")) << name;
    }
    TempPack tmp(std::map<std::string, std::string>{{"build.json", "{\"scenes\": [\n  {\"index\": 0,,}]}"}});
    std::vector<ContentError> errors;
    ContentPack::load(tmp.dir(), errors);
    ASSERT_EQ(errors.size(), 1u);
    // Lines and columns count from 1. In the second line the 0 is character 13, the first comma
    // 14, and the second comma, where a member should begin, 15.
    EXPECT_NE(errors[0].message.find("line 2, column 15"), std::string::npos) << errors[0].message;

    // Empties the list so that the count below belongs to this load alone.
    errors.clear();
    EXPECT_EQ(ContentPack::load("/nonexistent/pack", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // With no JSON path to show, str() is just the place and the message, and the place is the
    // folder itself, as no file in it could be named.
    EXPECT_EQ(errors[0].str(), "/nonexistent/pack: no content pack folder here");
}

}  // namespace
