// 2D queries: rotated shapes, the order of several hits, rays, trigger-enter events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"

using namespace dalawa::rt;

namespace {

// Places colliders in an Engine and asks its physics which of them a point, a ray or another shape
// meets, and in which order. The helpers build canvases and boxes and turn hits into names, so
// that an expected order reads as a list. Queries are made straight after a transform changes and
// must see the new position. Trigger contacts are different: they are found during a step, so
// those tests step the engine between moves. Canvas content is measured in units of 0.01 world
// units.
constexpr double kFixedStep = 0.02;  // one physics step per frame

GameObject& makeCanvas(Engine& e, const std::string& name, int order = 0) {
    GameObject& c = e.createObject(name, nullptr, true);
    c.addComponent<Canvas>().sortingOrder = order;
    return c;
}

// The position is local, so with a parent it is relative to that parent. The default size of 1
// reaches 0.5 to each side.
GameObject& makeBox(Engine& e, const std::string& name, Vec2 at, Vec2 size = {1, 1}, Transform* parent = nullptr) {
    GameObject& o = e.createObject(name, parent);
    o.transform().setLocalPosition({at.x, at.y, 0});
    o.addComponent<BoxCollider2D>().size = size;
    return o;
}

// Keeps the order of the hits, which is what the callers compare.
std::vector<std::string> names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (const Collider2D* c : hits) out.push_back(c->gameObject().name());
    return out;
}

using Names = std::vector<std::string>;

TEST(Physics2D, RotatedBoxIsFoundOnlyWhereItIs) {
    Engine e;
    GameObject& canvas = makeCanvas(e, "Canvas");
    // A 100 x 100 UI box turned 45 degrees: in world units a diamond reaching 0.7071 along each axis.
    GameObject& target = e.createObject("Target", &canvas.transform(), true);
    target.addComponent<BoxCollider2D>().size = {100, 100};
    target.transform().setLocalEulerAngles({0, 0, 45});
    struct Case {
        Vec2 p;
        bool inside;
    };
    // A point is inside while |x| + |y| stays below 0.7071: (0.34, 0.34) adds up to 0.68, (0.37,
    // 0.37) to 0.74.
    const Case cases[] = {
        {{0.69f, 0}, true},     {{0.72f, 0}, false},    {{0, -0.69f}, true},    {{0, -0.72f}, false},
        {{0.34f, 0.34f}, true}, {{0.37f, 0.37f}, false},  // the unturned box would hold this one
        {{-0.45f, 0.45f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        EXPECT_EQ(e.physics().overlapPoint(c.p) != nullptr, c.inside);
        EXPECT_EQ(static_cast<bool>(e.physics().raycast(c.p, {0, 0})), c.inside);  // zero direction: a point query
    }
}

TEST(Physics2D, SeveralHitsComeTopmostFirstAndStayInThatOrder) {
    Engine e;
    GameObject& a = makeBox(e, "A", {0, 0});
    makeBox(e, "AChild", {0, 0}, {1, 1}, &a.transform());
    makeBox(e, "B", {0, 0});
    GameObject& raised = makeCanvas(e, "Raised", 5);
    GameObject& overlay = makeCanvas(e, "Overlay", 1);
    e.createObject("Low", &raised.transform(), true).addComponent<BoxCollider2D>().size = {100, 100};
    e.createObject("Mid", &overlay.transform(), true).addComponent<BoxCollider2D>().size = {100, 100};
    raised.transform().setAsFirstSibling();  // first in the hierarchy, yet on top by its sorting order

    // Canvas content comes first, by sorting order 5 and then 1. The plain boxes follow in reverse
    // hierarchy order: B comes after A, and a child after its parent.
    const Names expected{"Low", "Mid", "B", "AChild", "A"};
    EXPECT_EQ(names(e.physics().overlapPointAll({0.1f, 0.1f})), expected);
    // The same query again must not reshuffle the hits.
    EXPECT_EQ(names(e.physics().overlapPointAll({0.1f, 0.1f})), expected);
    EXPECT_EQ(e.physics().overlapPoint({0.1f, 0.1f})->gameObject().name(), "Low");
    std::vector<Collider2D*> rayHits;
    // A ray with zero direction acts as a point query and must give the same order.
    for (const RaycastHit2D& h : e.physics().raycastAll({0.1f, 0.1f}, {0, 0})) rayHits.push_back(h.collider.get());
    EXPECT_EQ(names(rayHits), expected);

    // Disabled colliders and hidden objects take no part.
    e.physics().overlapPoint({0.1f, 0.1f})->setEnabled(false);
    // Hiding A takes AChild out as well, and Low was just disabled, which leaves two.
    a.setActive(false);
    EXPECT_EQ(names(e.physics().overlapPointAll({0.1f, 0.1f})), (Names{"Mid", "B"}));
}

TEST(Physics2D, RaysFindTheNearestFirstWithinTheirDistance) {
    Engine e;
    makeBox(e, "Far", {5, 0});
    makeBox(e, "Near", {2, 0});
    GameObject& round = e.createObject("Round");
    round.transform().setLocalPosition({0, 3, 0});
    // The scale is uneven and the larger factor counts for the radius. The circle's lowest point
    // is then at 3 - 1 = 2, where the upward ray meets it.
    round.transform().setLocalScale({2, 1, 1});
    round.addComponent<CircleCollider2D>().radius = 0.5f;  // scaled by 2: radius 1

    // The direction's length is 3, yet distances come out in world units: the near face of Near is
    // at 2 - 0.5 = 1.5.
    const auto hits = e.physics().raycastAll({0, 0}, {3, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].transform()->gameObject().name(), "Near");
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[0].point.x, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    // The limit of 3 takes in Near at 1.5 and leaves out Far at 4.5.
    EXPECT_EQ(e.physics().raycastAll({0, 0}, {1, 0}, 3).size(), 1u);
    EXPECT_FALSE(e.physics().raycast({0, 0}, {-1, 0}));

    const RaycastHit2D up = e.physics().raycast({0, 0}, {0, 1});
    ASSERT_TRUE(up);
    EXPECT_EQ(up.transform()->gameObject().name(), "Round");
    EXPECT_NEAR(up.distance, 2, 1e-5f);
    // Starting inside: distance 0 at the origin.
    const RaycastHit2D inside = e.physics().raycast({2, 0.2f}, {1, 0});
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, (Vec2{2, 0.2f}));
}

TEST(Physics2D, ShapesOverlapOnlyWhereTheyReallyMeet) {
    Engine e;
    GameObject& diamond = makeBox(e, "Diamond", {0, 0});
    diamond.transform().setLocalEulerAngles({0, 0, 45});
    GameObject& box = makeBox(e, "Box", {1.1f, 1.1f});
    GameObject& ball = e.createObject("Ball");
    ball.addComponent<CircleCollider2D>().radius = 0.3f;
    // Shares its place with the diamond, which doesn't matter because overlaps compares just the
    // two shapes it is given.
    GameObject& square = makeBox(e, "Square", {0, 0});

    const auto& dc = *diamond.getComponent<Collider2D>();
    const auto& bc = *box.getComponent<Collider2D>();
    const auto& cc = *ball.getComponent<Collider2D>();
    const auto& sc = *square.getComponent<Collider2D>();
    struct Case {
        const char* what;
        const Collider2D& a;
        const Collider2D& b;
        GameObject& moved;
        Vec2 at;
        bool overlap;
    };
    // The box's lower-left corner decides the first two: at 1.1 it is (0.6, 0.6), beyond the
    // diamond's edge where x + y = 0.7071, and at 0.8 it is (0.3, 0.3), inside. From the square's
    // corner, a circle at 0.75 is 0.354 away and one at 0.7 is 0.283, against a radius of 0.3.
    const Case cases[] = {
        // The bounding squares meet, the turned box does not.
        {"box off the diamond's edge", dc, bc, box, {1.1f, 1.1f}, false},
        {"box on the diamond's edge", dc, bc, box, {0.8f, 0.8f}, true},
        // Circle against a square corner at (0.5, 0.5): by the closest point, not the bounds.
        {"circle near the corner", sc, cc, ball, {0.75f, 0.75f}, false},
        {"circle on the corner", sc, cc, ball, {0.7f, 0.7f}, true},
        {"circle on a side", sc, cc, ball, {0.75f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases move shared objects, so each one sets the position it needs first.
        c.moved.transform().setLocalPosition({c.at.x, c.at.y, 0});
        EXPECT_EQ(Physics2D::overlaps(c.a, c.b), c.overlap);
        // The answer must not depend on which shape comes first.
        EXPECT_EQ(Physics2D::overlaps(c.b, c.a), c.overlap);
    }
}

class TriggerLog : public Component, public TriggerHandler {
public:
    // Not owned, and used without a null check, so it must be set before a step can bring a
    // contact.
    std::vector<std::string>* log = nullptr;
    // Written as receiver<other, which shows both who was told and about whom.
    void onTriggerEnter2D(Collider2D& other) override { log->push_back(gameObject().name() + "<" + other.gameObject().name()); }
};

TEST(Physics2D, TriggerEnterFiresOncePerNewOverlap) {
    Engine e;
    std::vector<std::string> log;
    GameObject& wheel = makeBox(e, "Wheel", {0, 0});
    wheel.getComponent<Collider2D>()->isTrigger = true;
    wheel.addComponent<TriggerLog>().log = &log;
    GameObject& pointer = makeBox(e, "Pointer", {3, 0});
    pointer.addComponent<TriggerLog>().log = &log;
    // Lies exactly on Pointer. Neither of them is a trigger, so the first two steps must log
    // nothing.
    GameObject& solid = makeBox(e, "Solid", {3, 0});  // two solids never make a contact
    solid.addComponent<TriggerLog>().log = &log;

    e.step(kFixedStep);
    EXPECT_TRUE(log.empty());
    e.step(kFixedStep);
    EXPECT_TRUE(log.empty());

    // Pointer now spans 0 to 1 and Wheel -0.5 to 0.5. Both sides are told once, though the overlap
    // lasts five steps.
    pointer.transform().setLocalPosition({0.5f, 0, 0});
    for (int i = 0; i < 5; ++i) e.step(kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"Wheel<Pointer", "Pointer<Wheel"}));

    // Leaving and coming back is a new contact.
    pointer.transform().setLocalPosition({3, 0, 0});
    // This step is needed for the physics to see the two apart; without it the overlap would
    // simply go on.
    e.step(kFixedStep);
    pointer.transform().setLocalPosition({-0.5f, 0, 0});
    e.step(kFixedStep);
    e.step(kFixedStep);
    // The return adds one entry for each side, and the second step in contact adds none.
    EXPECT_EQ(log.size(), 4u);

    // A disabled trigger collider makes no contact.
    log.clear();
    pointer.transform().setLocalPosition({3, 0, 0});
    // Ends the old contact first, so that the silence below comes from the disabled collider and
    // not from an overlap already reported.
    e.step(kFixedStep);
    wheel.getComponent<Collider2D>()->setEnabled(false);
    pointer.transform().setLocalPosition({0, 0, 0});
    e.step(kFixedStep);
    EXPECT_TRUE(log.empty());
}

}  // namespace
