// Objects, components and their lifecycle; transforms; handles that cannot dangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../Frame.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/detail/Staging.h"

using namespace dalawa::rt;

namespace {

using dalawa::testing::kFrame;

// Records its lifecycle calls into a shared list.
class Probe : public Component {
    DALAWA_TYPE(Probe, Component)
public:
    // Borrowed, not owned. While it is null, note() drops the call, so whatever runs before a test
    // sets it leaves no trace.
    std::vector<std::string>* calls = nullptr;
    std::string label = "p";
    int value = 0;
    // Registered in reflect(), which is how InstantiateCopiesFieldsAndRemapsInnerReferences can
    // see what a copy does with a reference.
    Ref<GameObject> target;

protected:
    // The label is read at the moment of the call, so a probe renamed later keeps its old name in
    // entries already recorded.
    void note(const char* what) {
        if (calls) calls->push_back(label + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};
DALAWA_REGISTER(Probe)
void Probe::reflect(TypeBuilder<Probe>& t) {
    // calls is deliberately absent from this list of fields: a test that copies a Probe has to set
    // it on the copy by hand.
    t.field("label", &Probe::label);
    t.field("value", &Probe::value);
    t.field("target", &Probe::target);
}

using Calls = std::vector<std::string>;

TEST(Object, LifecycleOrder) {
    Calls calls;  // outlives the engine, which still calls onDisable/onDestroy
    Engine e;
    GameObject& o = e.createObject("A");
    auto& p = o.addComponent<Probe>();
    p.calls = &calls;  // set after awake: nothing recorded yet
    EXPECT_TRUE(calls.empty());
    // The first frame runs start and update together, start first.
    e.step(kFrame);
    EXPECT_EQ(calls, (Calls{"p:start", "p:update"}));
    calls.clear();
    // Both switches take effect inside setActive, without a frame between them. destroy adds
    // nothing yet, so the list still ends with "p:enable" until the next step.
    o.setActive(false);
    o.setActive(true);
    e.destroy(o);
    EXPECT_EQ(calls, (Calls{"p:disable", "p:enable"}));
    e.step(kFrame);
    EXPECT_EQ(calls, (Calls{"p:disable", "p:enable", "p:disable", "p:destroy"}));  // no update once destroyed
}

TEST(Object, InactiveObjectWakesWhenFirstShown) {
    Calls calls;  // outlives the engine, which still calls onDisable/onDestroy
    Engine e;
    GameObject& panel = e.createObject("Panel");
    panel.setActive(false);
    GameObject& button = e.createObject("Button", &panel.transform());
    // Components of an object that is not active in the hierarchy sleep until it is shown.
    auto probe = std::make_unique<Probe>();
    // Set before the component is handed over, so that an awake during addComponent would be
    // recorded and fail the empty check below.
    probe->calls = &calls;
    button.addComponent(std::move(probe));
    e.step(kFrame);
    EXPECT_TRUE(calls.empty());
    // Showing the parent wakes the button's probe at once: awake and enable run inside this call,
    // while start waits for the next frame.
    panel.setActive(true);
    EXPECT_EQ(calls, (Calls{"p:awake", "p:enable"}));
    e.step(kFrame);
    EXPECT_EQ(calls, (Calls{"p:awake", "p:enable", "p:start", "p:update"}));
}

TEST(Object, RefToDestroyedObjectReadsEmpty) {
    Engine e;
    GameObject& o = e.createObject("A");
    Probe& p = o.addComponent<Probe>();
    Ref<GameObject> ro = o;
    Ref<Probe> rp = p;
    // A handle to the base type made from one to the derived type follows the same component, so
    // it must empty together with rp.
    Ref<Component> rc = rp;
    e.destroy(o);
    EXPECT_TRUE(ro);  // destroying is deferred to the end of the frame
    e.step(kFrame);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rp.get(), nullptr);
}

TEST(Object, DestroyedComponentOnlyLeavesTheObject) {
    Engine e;
    GameObject& o = e.createObject("A");
    Ref<Probe> rp = o.addComponent<Probe>();
    // Destroying a component is deferred like destroying an object, hence the step before the
    // checks. The object itself stays, so the scene still has one root.
    e.destroy(*rp);
    e.step(kFrame);
    EXPECT_FALSE(rp);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(e.sceneRoots().size(), 1u);
}

TEST(Object, FindByTagTypeAndPath) {
    Engine e;
    GameObject& canvas = e.createObject("Canvas", nullptr, true);
    GameObject& hidden = e.createObject("Hidden", &canvas.transform(), true);
    hidden.setTag("Next");
    // Hidden carries the same tag and comes before Shown, so finding Shown by tag proves that
    // inactive objects are skipped, not merely that the first match wins.
    hidden.setActive(false);
    GameObject& shown = e.createObject("Shown", &canvas.transform(), true);
    shown.setTag("Next");
    shown.addComponent<Probe>();
    EXPECT_EQ(e.findWithTag("Next"), &shown);  // the first active one
    EXPECT_EQ(e.findWithTag("next"), nullptr);  // exact, case-sensitive
    // Unlike the tag search, a path also reaches an inactive object. A path whose last part
    // matches nothing gives null.
    EXPECT_EQ(e.findByPath("Canvas/Hidden"), &hidden);
    EXPECT_EQ(e.findByPath("Canvas/Missing"), nullptr);
    EXPECT_EQ(e.findFirstOfType<Probe>(), shown.getComponent<Probe>());
    hidden.addComponent<Probe>();
    // Hidden now has a probe too, but the default search counts active objects, so it finds 1;
    // passing true takes in the inactive one as well and finds 2.
    EXPECT_EQ(e.findAllOfType<Probe>().size(), 1u);
    EXPECT_EQ(e.findAllOfType<Probe>(true).size(), 2u);
}

TEST(Object, SiblingOrder) {
    Engine e;
    GameObject& root = e.createObject("Root");
    GameObject& a = e.createObject("A", &root.transform());
    GameObject& b = e.createObject("B", &root.transform());
    GameObject& c = e.createObject("C", &root.transform());
    // A, B, C becomes B, C, A, so A is at index 2. Moving C to 0 below then gives C, B, A, which
    // leaves B at 1.
    a.transform().setAsLastSibling();
    EXPECT_EQ(root.transform().child(2), &a.transform());
    c.transform().setSiblingIndex(0);
    EXPECT_EQ(c.transform().siblingIndex(), 0);
    EXPECT_EQ(b.transform().siblingIndex(), 1);
}

// The engine keeps its lists of live components between frames; after every kind of change the
// frame's updates (and liveOfTypes) must be what a fresh walk of the hierarchy finds, in its order.
TEST(Object, UpdatesFollowEveryHierarchyChangeInHierarchyOrder) {
    Calls calls;
    Engine e;
    GameObject& root = e.createObject("Root");
    std::vector<GameObject*> objects;
    // Attaches the probe first and sets calls afterwards, so awake and enable go unrecorded. The
    // label is the object's name, which lets the recorded updates show their order.
    auto add = [&](const std::string& name, GameObject& parent) -> GameObject& {
        GameObject& o = e.createObject(name, &parent.transform());
        auto& p = o.addComponent<Probe>();
        p.calls = &calls;
        p.label = name;
        objects.push_back(&o);
        return o;
    };
    GameObject& a = add("A", root);
    GameObject& b = add("B", root);
    GameObject& c = add("C", a);
    add("D", root);
    e.createObject("Still");  // only a transform, which has nothing to update
    // What a fresh walk finds: probes enabled on active objects, parents before children.
    auto expected = [&] {
        Calls out;
        e.forEachObject(
            [&](GameObject& o) {
                // Destruction is deferred, so a walk can still meet objects and components already
                // marked for it. These checks keep them out of the expected list.
                if (o.isDestroyed()) return;
                for (Probe* p : o.getComponents<Probe>())
                    if (p->enabled() && !p->isDestroyed()) out.push_back(p->label + ":update");
            },
            false);
        return out;
    };
    auto frameUpdates = [&] {
        calls.clear();
        e.step(kFrame);
        Calls updates;
        // A change may also record start, enable, disable or destroy calls. Those are filtered
        // out, since the comparison is about who updates and in what order.
        for (const auto& call : calls)
            if (call.ends_with(":update")) updates.push_back(call);
        return updates;
    };
    auto listed = [&] {
        Calls out;
        // The cast is valid because Probe is the one type asked for. The ":update" suffix makes
        // the result comparable with expected() as it stands.
        for (Component* p : e.liveOfTypes({&typeOf<Probe>()})) out.push_back(static_cast<Probe*>(p)->label + ":update");
        return out;
    };
    // Running a whole frame before the first change also means that the changes meet lists kept
    // from an earlier frame, not ones built fresh.
    frameUpdates();  // the starts
    // The entries run in order on one scene and build on each other: "shown again" needs the
    // deactivation before it, and E is added under the B that was reordered. B is destroyed late
    // because no entry after that may use it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"a parent deactivated", [&] { a.setActive(false); }},
        {"and shown again", [&] { a.setActive(true); }},
        {"a component disabled", [&] { b.getComponent<Probe>()->setEnabled(false); }},
        {"and enabled", [&] { b.getComponent<Probe>()->setEnabled(true); }},
        {"siblings reordered", [&] { b.transform().setSiblingIndex(0); }},
        {"a child moved to another parent", [&] { c.transform().setParent(&b.transform()); }},
        {"an object added", [&] { add("E", b); }},
        {"a copy made",
         [&] {
             // C has moved under B by now, so the copy of A brings a single probe to set up. It
             // needs its own calls pointer, and a new label because the copied "A" could not be
             // told from the original.
             auto& copy = *e.instantiate(a, &root.transform()).getComponent<Probe>();
             copy.calls = &calls;
             copy.label = "A2";
         }},
        {"an object destroyed", [&] { e.destroy(b); }},
        {"a root made persistent", [&] { e.dontDestroyOnLoad(root); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // The frame must run before expected() and listed() are asked, so that they look at the
        // hierarchy as that frame left it, with the deferred destruction done.
        const Calls updates = frameUpdates();
        EXPECT_EQ(updates, expected()) << "after " << what;
        EXPECT_EQ(listed(), expected()) << "after " << what;
    }
}

TEST(Object, WorldAndLocalPositionsWithRotationAndScale) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = e.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), a quarter turn makes it
    // (0, 2), and the parent's position brings it to (10, 2).
    const Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // The same steps backwards: (10, 4) less the parent's (10, 0) is (0, 4), turned back it is (4,
    // 0), and halved it is (2, 0). The child has no turn of its own, so its world angle is the
    // parent's 90.
    child.transform().setPosition({10, 4, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 2, 1e-4);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-4);
    EXPECT_NEAR(child.transform().worldAngle(), 90, 1e-4);
    // Re-parenting keeps the world position unless asked otherwise.
    GameObject& other = e.createObject("Other");
    child.transform().setParent(&other.transform());
    EXPECT_NEAR(child.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 4, 1e-4);
    // Under Other, which is neither moved, turned nor scaled, the local position equals the world
    // one, (10, 4). Passing false carries those local numbers over; keeping the world position
    // would give a local x of 2 again.
    child.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().x, 10, 1e-4);
}

TEST(Object, RectTransformAnchorsAgainstItsParent) {
    Engine e;
    GameObject& canvas = e.createObject("Canvas", nullptr, true);
    canvas.rectTransform()->sizeDelta = {1920, 1080};
    canvas.transform().setLocalScale({0.01f, 0.01f, 1});
    GameObject& panel = e.createObject("Panel", &canvas.transform(), true);
    RectTransform& rt = *panel.rectTransform();
    // With anchors at opposite corners the size is the parent's plus sizeDelta: 1920 - 20 by 1080
    // - 20. With equal anchors, as on Corner below, sizeDelta is the size itself.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-20, -20};  // stretched with a 10-unit margin
    EXPECT_EQ(rt.size(), (Vec2{1900, 1060}));
    GameObject& corner = e.createObject("Corner", &panel.transform(), true);
    RectTransform& ct = *corner.rectTransform();
    ct.anchorMin = ct.anchorMax = {1, 1};
    // The pivot is the point that position() reports, so it sits right on the panel's top-right
    // corner. The panel is centred on the canvas, which puts that corner at (1900 / 2, 1060 / 2) =
    // (950, 530) canvas units.
    ct.pivot = {1, 1};
    ct.sizeDelta = {100, 50};
    ct.anchoredPosition = {0, 0};
    // Top-right corner of the panel, in world units (canvas units x 0.01).
    EXPECT_NEAR(corner.transform().position().x, 9.5, 1e-4);
    EXPECT_NEAR(corner.transform().position().y, 5.3, 1e-4);
}

TEST(Object, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    Engine e;
    GameObject& tmpl = e.createObject("Card");
    GameObject& label = e.createObject("Label", &tmpl.transform());
    Probe& p = tmpl.addComponent<Probe>();
    p.value = 7;
    p.label = "card";
    // One reference to an object inside the copied tree and, on q below, one to an object outside
    // it: the first must be redirected to the copy's own child, the second must stay as it is.
    p.target = label;
    GameObject& outside = e.createObject("Outside");
    Probe& q = label.addComponent<Probe>();
    q.target = outside;
    tmpl.transform().setLocalPosition({3, 4, 0});

    GameObject& copy = e.instantiate(tmpl);
    Probe* cp = copy.getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->label, "card");
    ASSERT_EQ(copy.transform().childCount(), 1u);
    EXPECT_EQ(cp->target.get(), &copy.transform().child(0)->gameObject());  // points into the copy
    EXPECT_EQ(copy.transform().child(0)->gameObject().getComponent<Probe>()->target.get(), &outside);
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{3, 4, 0}));
}

TEST(Object, PersistentObjectsSurviveClearingTheScene) {
    Engine e;
    GameObject& manager = e.createObject("Manager");
    e.dontDestroyOnLoad(manager);
    Ref<GameObject> scene = e.createObject("SceneThing");
    // Takes effect at once: the handle is empty without a step in between, unlike after destroy().
    detail::Staging::clearScene(e);
    EXPECT_FALSE(scene);
    EXPECT_EQ(e.findByPath("Manager"), &manager);
    EXPECT_TRUE(manager.isPersistent());
}

}  // namespace

namespace {

// A record that refers to records of its own type (a chain of pages, say) must register.
class ChainRecord : public Record {
    DALAWA_TYPE(ChainRecord, Record)
public:
    const ChainRecord* next = nullptr;
};
DALAWA_REGISTER(ChainRecord)
void ChainRecord::reflect(TypeBuilder<ChainRecord>& t) { t.field("next", &ChainRecord::next); }

TEST(Reflect, RecordMayReferToItsOwnType) {
    // reflect() mentions ChainRecord while ChainRecord itself is being registered. The field
    // therefore has a type of its own, "ChainRecord record id", and not the record's type.
    const FieldInfo* f = typeOf<ChainRecord>().field("next");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type->name(), "ChainRecord record id");
    EXPECT_EQ(Registry::get().find("ChainRecord"), &typeOf<ChainRecord>());
}

}  // namespace

// Two classes of one name in two namespaces: content would name both "Twin". Not registered at
// start-up here, or every test would stop; the death test registers them in its own process.
namespace twin_one {
struct Twin {
    DALAWA_PLAIN(Twin)
    int a = 0;
};
void Twin::reflect(TypeBuilder<Twin>& t) { t.field("a", &Twin::a); }
}  // namespace twin_one
namespace twin_two {
struct Twin {
    DALAWA_PLAIN(Twin)
    bool b = false;
};
void Twin::reflect(TypeBuilder<Twin>& t) { t.field("b", &Twin::b); }
}  // namespace twin_two

TEST(Reflect, TwoTypesUnderOneNameStopTheProgramNamingBoth) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, so start-up registration happens there too. The expected text names
    // twin_one first because it is registered first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            (void)typeOf<twin_one::Twin>();
            (void)typeOf<twin_two::Twin>();
        },
        "two types are registered as \"Twin\": twin_one::Twin and twin_two::Twin\\. .*rename one");
    EXPECT_EQ(Registry::get().find("Twin"), nullptr);  // the clash happened in the child alone
}

// Named at start-up, built when first found: a start registers the fields of the types it uses only.
namespace lazy_probe {
// Shared by both reflect() functions below, so its value tells how many times either type has been
// built.
int reflectCalls = 0;
struct Named {
    DALAWA_PLAIN(Named)
    int a = 0;
};
void Named::reflect(TypeBuilder<Named>& t) {
    ++reflectCalls;
    t.field("a", &Named::a);
}
struct Listed {
    DALAWA_PLAIN(Listed)
};
void Listed::reflect(TypeBuilder<Listed>&) { ++reflectCalls; }
}  // namespace lazy_probe

TEST(Reflect, ANamedTypeIsBuiltWhenFirstFoundOrListed) {
    using namespace lazy_probe;
    // Passes the address of typeOf without calling it, so the registry learns the name and how to
    // build the type, and reflect() has not yet run.
    Registry::get().declare("Named", typeid(Named), &typeOf<Named>);
    Registry::get().declare("Listed", typeid(Listed), &typeOf<Listed>);
    EXPECT_EQ(reflectCalls, 0);
    const TypeInfo* named = Registry::get().find("Named");
    ASSERT_EQ(named, &typeOf<Named>());
    ASSERT_NE(named->field("a"), nullptr);
    // A second search must return the type already built. The count of 1 below shows both that it
    // was not built again and that finding Named left Listed alone.
    EXPECT_EQ(Registry::get().find("Named"), named);
    EXPECT_EQ(reflectCalls, 1);
    // Listing every type builds the rest.
    const auto all = Registry::get().all();
    // typeOf<Listed>() would build the type by itself, so the proof lies in its presence in a list
    // taken before this line.
    EXPECT_NE(std::find(all.begin(), all.end(), &typeOf<Listed>()), all.end());
    EXPECT_EQ(reflectCalls, 2);
}

TEST(Reflect, TwoTypesNamedUnderOneNameStopTheProgramNamingBoth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both named at start-up; and one named, the other built from its use.
    EXPECT_DEATH(
        {
            Registry::get().declare("Twin", typeid(twin_one::Twin), &typeOf<twin_one::Twin>);
            Registry::get().declare("Twin", typeid(twin_two::Twin), &typeOf<twin_two::Twin>);
        },
        "two types are registered as \"Twin\": twin_one::Twin and twin_two::Twin\\. .*rename one");
    // Runs in a child of its own, which knows nothing of the declarations in the block above. Here
    // the second Twin is never declared, so the clash has to be noticed when typeOf builds it.
    EXPECT_DEATH(
        {
            Registry::get().declare("Twin", typeid(twin_one::Twin), &typeOf<twin_one::Twin>);
            (void)typeOf<twin_two::Twin>();
        },
        "two types are registered as \"Twin\": twin_one::Twin and twin_two::Twin\\. .*rename one");
    EXPECT_EQ(Registry::get().find("Twin"), nullptr);
}
