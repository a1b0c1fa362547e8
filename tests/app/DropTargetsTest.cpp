// Every demo scene as a child meets it: a drop target takes a drop wherever it is drawn. A line end,
// a field, a column, a slot or the basket is aimed at by what the child sees of it (the dot at a
// picture, the slot's face), so each point of its own picture must fall inside its own collider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoScenes.h"
#include "activities/drag/DragItemHandler.h"
#include "activities/drag/LineHandlerEnd.h"
#include "activities/drag/ScrabbleAnswerData.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"

using namespace dalawa;

namespace {

bool isDropTarget(const rt::GameObject& o) {
    if (o.tag() == "Basket") return true;
    for (const auto& c : o.components())
        if (dynamic_cast<const DropTargetPair*>(c.get()) || dynamic_cast<const LineHandlerEnd*>(c.get()) ||
            dynamic_cast<const ScrabbleAnswerData*>(c.get()))
            return true;
    return false;
}

// Points spread over a rectangle given by its world corners: its centre and a 3 x 3 grid inside.
std::vector<rt::Vec2> pointsOver(const rt::Vec2 (&c)[4]) {
    std::vector<rt::Vec2> out;
    for (float u : {0.1f, 0.5f, 0.9f})
        for (float v : {0.1f, 0.5f, 0.9f}) {
            const rt::Vec2 bottom = c[0] + (c[3] - c[0]) * u;
            const rt::Vec2 top = c[1] + (c[2] - c[1]) * u;
            out.push_back(bottom + (top - bottom) * v);
        }
    return out;
}

TEST(DemoScenes, EveryDropTargetTakesADropWhereItIsDrawn) {
    int checked = 0;
    dalawa::testing::forEachDemoScene({0}, [&](const rt::SceneEntry&, rt::Engine& engine, int) {
        engine.forEachObject([&](rt::GameObject& object) {
            rt::GameObject* o = &object;
            if (!o->activeInHierarchy() || !isDropTarget(*o) || !o->rectTransform()) return;
            const rt::Image* face = o->getComponent<rt::Image>();
            if (!face || !face->isActiveAndEnabled() || face->color.a <= 0.01f) return;  // nothing of it is drawn
            rt::Vec2 corners[4];
            o->rectTransform()->worldCorners(corners);
            ++checked;
            for (const rt::Vec2& p : pointsOver(corners)) {
                bool own = false;
                for (rt::Collider2D* c : engine.physics().overlapPointAll(p))
                    own = own || &c->gameObject() == o;
                EXPECT_TRUE(own) << o->path() << " refuses a drop at (" << p.x * 100 << ", " << p.y * 100
                                 << ") on what it shows";
            }
        });
    });
    EXPECT_GT(checked, 0);  // the pack's drag and line scenes hold targets
}

}  // namespace
