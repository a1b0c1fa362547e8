/*
 * Lays out, tracks and walks the user interface built from game objects. prepareCanvases settles
 * canvas rectangles and horizontal layouts; forEachInDrawOrder then splits the object trees into
 * layers, sorts them and hands each visited object to a callback with its accumulated GroupState.
 * That order matters, because masks turn the rectangles of the moment into clip areas. Button and
 * Slider react to pointer events on their own, but ask groupStateOf whether a CanvasGroup above
 * them has switched input off. The reflect functions bind content fields straight to members, so a
 * component that needs a valid starting state establishes it in awake.
 */
#include "platform/UI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa::rt {

namespace {

// The names content uses for alignments; filled before the first field of that type is registered,
// because the field type takes its description from them once.
void registerAlignNames() {
    // Both Text and HorizontalLayoutGroup call this from reflect, in whichever order they
    // register; the second call finds the table filled and leaves it alone.
    auto& names = enumNames<TextAlign>();
    if (!names.empty()) return;
    // The numbers encode row * 3 + column, and HorizontalLayoutGroup::layout decodes them with / 3
    // and % 3, so they cannot be reordered freely.
    names = {{"UpperLeft", 0},  {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
             {"MiddleRight", 5}, {"LowerLeft", 6},  {"LowerCenter", 7}, {"LowerRight", 8}};
}

// Looks at the component alone, not at whether its object is active; the walks test activeSelf
// themselves.
bool canvasWorthy(const Component& c) { return c.enabled() && !c.isDestroyed(); }

// getComponent<T>() for the walks over every object, through typeCast.
template <class T>
const T* componentOn(const GameObject& g) {
    // Disabled components are returned too, so a caller that cares must check enabled().
    // discoverLayers relies on this to notice a switched-off canvas.
    for (const auto& c : g.components())
        if (const T* t = typeCast<T>(static_cast<const Component*>(c.get())); t && !t->isDestroyed()) return t;
    return nullptr;
}

}  // namespace

// ---- Canvas ----

DALAWA_REGISTER(Canvas)
void Canvas::reflect(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }

// Applied again on each update, so a size, position or scale given to a screen canvas from
// elsewhere does not last.
void Canvas::awake() { applyCanvasRect(); }
void Canvas::update() { applyCanvasRect(); }

void Canvas::applyCanvasRect() {
    GameObject& o = gameObject();
    // Inside another UI object a canvas only groups; under a plain object (an activity frame that also
    // holds the camera) it is a screen canvas of its own.
    if (const Transform* parent = o.transform().parent(); parent && parent->isRect()) return;
    RectTransform* r = o.rectTransform();
    if (!r) {
        // The flag limits the message to one per canvas, since this runs every frame.
        if (!complained_) log::error("Canvas on \"" + o.path() + "\" has no rectangle (give the object a \"rect\")");
        complained_ = true;
        return;
    }
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
    r->sizeDelta = {kCanvasWidth, kCanvasHeight};
    r->anchoredPosition = {0, 0};
    r->setLocalPosition({0, 0, 0});
    r->setLocalEulerAngles({0, 0, 0});
    // One hundred canvas units make one unit of the parent's space, so a child 157 units up sits
    // 1.57 above the canvas centre.
    r->setLocalScale({0.01f, 0.01f, 1});
}

// ---- Graphic, Image, Text ----

DALAWA_REGISTER(Graphic)
void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

// The point is taken into the rectangle's own space rather than the rectangle into the world, so
// rotated and scaled graphics are tested by their true shape. Without a rectangle nothing is hit.
bool Graphic::containsWorld(Vec2 world) const {
    const RectTransform* r = gameObject().rectTransform();
    if (!r) return false;
    return r->rect().contains(r->inverseTransformPoint(world));
}

DALAWA_REGISTER(Image)
void Image::reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite);
    t.field("preserveAspect", &Image::preserveAspect);
    t.field("sliceBorder", &Image::sliceBorder);
    t.field("sliceScale", &Image::sliceScale);
}

Text::Text() {
    color = Color::black();
    raycastTarget = false;  // labels never steal taps from their buttons
}

DALAWA_REGISTER(Text)
void Text::reflect(TypeBuilder<Text>& t) {
    registerAlignNames();
    t.field("text", &Text::text_);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
}

// ---- Button ----

DALAWA_REGISTER(Button)
void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("targetGraphic", &Button::targetGraphic);
    t.field("normalColor", &Button::normalColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
    t.field("pressedScale", &Button::pressedScale);
    t.field("onClick", &Button::onClick);
}

void Button::awake() {
    // A graphic named by content wins; the Image on the same object is only the fallback.
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Image>();
}

// The release may never reach a disabled button, which would otherwise come back still showing its
// pressed colour.
void Button::onDisable() { pressed_ = false; }

// Climbs the ancestors on each call, so a change to a CanvasGroup takes effect at once with no
// cached state to refresh.
bool Button::isInteractable() const { return interactable && detail::groupStateOf(gameObject()).interactable; }

Color Button::stateColor() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// Repeats the checks itself because it can be called without a pointer event. The result says
// whether onClick was invoked.
bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

// Suppresses the click belonging to the current press. onPointerClick uses the flag up, and if no
// click arrives the next onPointerDown clears it, so a later press is unaffected.
void Button::cancelClick() {
    pressed_ = false;
    clickCancelled_ = true;
}

void Button::onPointerDown(PointerEvent&) {
    pressed_ = isInteractable();
    clickCancelled_ = false;
}
// Leaves clickCancelled_ alone, so a click delivered after the release still finds the
// cancellation.
void Button::onPointerUp(PointerEvent&) { pressed_ = false; }
void Button::onPointerClick(PointerEvent&) {
    if (clickCancelled_) {
        clickCancelled_ = false;
        return;
    }
    click();
}

// ---- Slider ----

DALAWA_REGISTER(Slider)
void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("value", &Slider::value_);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
}

// Content writes value_ directly, past constrain, so the starting value is brought into range here
// and the visuals placed, without notifying listeners.
void Slider::awake() { setValueWithoutNotify(value_); }

float Slider::constrain(float v) const {
    // Bounds given the wrong way round are accepted; std::clamp needs them ordered.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares false with everything and would pass through the clamp unchanged.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Reversed bounds still work because both differences change sign: from 10 to 0, a value of 5
// gives -5 / -10 = 0.5. Equal bounds give 0 instead of a division by zero.
float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0) return 0;
    return clamp01((value_ - minValue) / span);
}

void Slider::setValue(float v) {
    const float c = constrain(v);
    // Compares after constraining, so a drag within one step stays silent: with wholeNumbers and a
    // value of 3, setting 3.2 rounds back to 3 and no event fires.
    const bool changed = c != value_;
    value_ = c;
    // The visuals move before the event, so listeners see the slider already in its new state.
    updateVisuals();
    if (changed) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    updateVisuals();
}

// Works through horizontal anchors, which are fractions of the parent's width: at 0.25 the fill
// spans the first quarter and the handle's anchors meet at that point. Vertical anchors are left
// to content.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!detail::groupStateOf(gameObject()).interactable) return;
    const RectTransform* area = gameObject().rectTransform();
    // The handle and fill are anchored within their parents, so the pointer is measured against
    // that same rectangle, trying the handle's parent first. The slider's own rectangle serves
    // when neither has a suitable parent.
    for (const RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r)
            if (auto* p = dynamic_cast<const RectTransform*>(r->parent())) {
                area = p;
                break;
            }
    if (!area) return;
    const Rect rect = area->rect();
    if (rect.width <= 0) return;
    const Vec2 local = area->inverseTransformPoint(e.world().xy());
    // With rect.x -100, width 200 and local.x 50 the fraction is 0.75, which on a 0 to 10 slider
    // gives 7.5, or 8 with wholeNumbers. A pointer beyond either end gives that end's value.
    setValue(minValue + clamp01((local.x - rect.x) / rect.width) * (maxValue - minValue));
}

void Slider::onPointerDown(PointerEvent& e) { setFromPointer(e); }
void Slider::onDrag(PointerEvent& e) { setFromPointer(e); }

// ---- CanvasGroup ----

DALAWA_REGISTER(CanvasGroup)
void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("interactable", &CanvasGroup::interactable);
}

// ---- RectMask ----

DALAWA_REGISTER(RectMask)
void RectMask::reflect(TypeBuilder<RectMask>&) {}

// ---- LineRenderer ----

DALAWA_REGISTER(LineRenderer)
void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("colorGradient", &LineRenderer::colorGradient);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::setPositionCount(int n) {
    if (n < 0) {
        log::error("LineRenderer on \"" + gameObject().path() + "\": position count " + std::to_string(n) +
                   " is below 0");
        return;
    }
    // Shrinking drops points from the end; growing keeps the existing ones and appends default
    // points.
    positions.resize(static_cast<std::size_t>(n));
}

void LineRenderer::setPosition(int index, Vec3 p) {
    // Writing never extends the line; setPositionCount has to make room first.
    if (index < 0 || index >= positionCount()) {
        log::error("LineRenderer on \"" + gameObject().path() + "\": position index " + std::to_string(index) +
                   " is outside the " + std::to_string(positionCount()) + " positions");
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        log::error("LineRenderer on \"" + gameObject().path() + "\": position index " + std::to_string(index) +
                   " is outside the " + std::to_string(positionCount()) + " positions");
        return {};
    }
    return positions[static_cast<std::size_t>(index)];
}

// ---- HorizontalLayoutGroup ----

DALAWA_REGISTER(HorizontalLayoutGroup)
void HorizontalLayoutGroup::reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
    registerAlignNames();
    t.field("spacing", &HorizontalLayoutGroup::spacing);
    t.field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
    t.field("paddingRight", &HorizontalLayoutGroup::paddingRight);
    t.field("paddingTop", &HorizontalLayoutGroup::paddingTop);
    t.field("paddingBottom", &HorizontalLayoutGroup::paddingBottom);
    t.field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    t.field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth);
}

void HorizontalLayoutGroup::layout() {
    RectTransform* self = gameObject().rectTransform();
    if (!self) return;
    std::vector<Entry> now;
    now.reserve(self->children().size());
    for (Transform* ch : self->children()) {
        // Inactive children take up no slot, so hiding one closes the gap at the next layout.
        if (!ch->gameObject().activeSelf() || ch->gameObject().isDestroyed()) continue;
        if (auto* r = typeCast<RectTransform>(ch)) now.push_back({r, r->size(), r->pivot, r->anchorMin, r->anchorMax});
    }
    const Rect area = self->rect();
    const std::array<float, 11> inputs{spacing,       paddingLeft,  paddingRight,
                                       paddingTop,    paddingBottom, static_cast<float>(childAlignment),
                                       childForceExpandWidth ? 1.0f : 0.0f, area.x, area.y, area.width, area.height};
    // Child positions are not part of the comparison, so a child moved by other code stays there
    // until an input changes or dirty_ is set.
    if (!dirty_ && now == laidOut_ && inputs == inputs_) return;
    dirty_ = false;
    laidOut_ = now;
    inputs_ = inputs;
    // Returning here also protects the unsigned size() - 1 and the division by size() below.
    if (now.empty()) return;

    const int align = static_cast<int>(childAlignment);
    // MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, and 5 / 3 = 1 gives 0.5 up.
    const float hFrac = (align % 3) * 0.5f;        // left 0, centre 0.5, right 1
    const float vFrac = 1.0f - (align / 3) * 0.5f;  // upper 1, middle 0.5, lower 0 (from the bottom)
    float content = spacing * static_cast<float>(now.size() - 1);
    for (const Entry& e : now) content += e.size.x;
    // Negative when the children do not fit. Expansion is then off, and the alignment spreads the
    // overflow: centred children stick out equally on both sides.
    const float free = area.width - paddingLeft - paddingRight - content;
    const float freeHeight = area.height - paddingTop - paddingBottom;
    const bool expand = childForceExpandWidth && free > 0;
    // Two children 50 wide in a width of 300, with spacing 10 and no padding, leave 190 free.
    // Expanding gives slots of 145, and centring puts the children's left edges at 47.5 and 202.5
    // from the area's left.
    const float extra = expand ? free / static_cast<float>(now.size()) : 0.0f;
    float x = area.x + paddingLeft + (expand ? 0.0f : free * hFrac);
    for (const Entry& e : now) {
        const float slot = e.size.x + extra;
        const float left = x + (slot - e.size.x) * hFrac;
        const float bottom = area.y + paddingBottom + (freeHeight - e.size.y) * vFrac;
        RectTransform* r = e.child.get();
        const float z = r->localPosition().z;
        // Positions refer to the pivot, not the corner: a child 50 wide with pivot 0.5 and its
        // left edge at 95 is placed at 120. Depth is kept.
        r->setLocalPosition({left + e.pivot.x * e.size.x, bottom + e.pivot.y * e.size.y, z});
        x += slot + spacing;
    }
}

// ---- detail ----

namespace detail {

namespace {

// Alphas multiply and flags combine with "and", so the order of visiting does not matter:
// groupStateOf can climb upwards while walk descends.
void applyGroups(const GameObject& g, GroupState& s) {
    for (const auto& c : g.components()) {
        auto* group = typeCast<CanvasGroup>(static_cast<const Component*>(c.get()));
        if (!group || !canvasWorthy(*group)) continue;
        s.alpha *= group->alpha;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        s.interactable = s.interactable && group->interactable;
    }
}

// What a mask on g does to its descendants: the clip shrinks to its rectangle's world bounds.
void applyMask(const GameObject& g, GroupState& s) {
    const RectTransform* r = g.rectTransform();
    if (!r) return;
    const RectMask* mask = componentOn<RectMask>(g);
    if (!mask || !canvasWorthy(*mask)) return;
    Vec2 w[4];
    // A rotated mask clips to the upright box around its four corners, not to its slanted outline.
    r->worldCorners(w);
    Vec2 lo = w[0], hi = w[0];
    for (const Vec2& p : w) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (s.clipped) {
        // Intersects with the clip inherited from outer masks. An old clip from 0 to 10 and a mask
        // from 20 to 30 give 20 to 10, a width of -10.
        lo = {std::max(lo.x, s.clip.x), std::max(lo.y, s.clip.y)};
        hi = {std::min(hi.x, s.clip.x + s.clip.width), std::min(hi.y, s.clip.y + s.clip.height)};
    }
    // An empty intersection keeps a negative size, which contains no point.
    s.clipped = true;
    s.clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The state an object's children start from: its groups and the masks of it and its ancestors.
GroupState stateBeneath(const GameObject& o) {
    GroupState s = groupStateOf(o);
    std::vector<const GameObject*> chain;
    for (const Transform* t = &o.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) applyMask(**it, s);
    return s;
}

// A subtree sorted as a unit: a canvas with everything below it, or a plain root with whatever is
// not under a canvas.
struct Layer {
    GameObject* root;
    int order;
    bool canvas;
    bool enabled;
};

void discoverLayers(GameObject& g, bool isRoot, std::vector<Layer>& out) {
    if (!g.activeSelf() || g.isDestroyed()) return;
    if (const Canvas* c = componentOn<Canvas>(g)) {
        // A disabled canvas is still recorded and ends the descent, so its whole subtree is left
        // out rather than falling to the root's layer. Canvases nested inside it are not layers
        // and their sortingOrder is not read.
        out.push_back({&g, c->sortingOrder, true, c->enabled()});
        return;
    }
    // Pushed before the children are searched, so at equal order a root's plain content comes
    // before its canvases.
    if (isRoot) out.push_back({&g, 0, false, true});
    for (Transform* ch : g.transform().children()) discoverLayers(ch->gameObject(), false, out);
}

// The state is passed by value, so what one child's groups and masks change does not leak to its
// siblings.
void walk(GameObject& g, GroupState s, const Layer& layer,
          const std::function<bool(GameObject&, const GroupState&)>& visit) {
    if (!g.activeSelf() || g.isDestroyed()) return;
    if (!layer.canvas && &g != layer.root && componentOn<Canvas>(g)) return;  // a layer of its own
    applyGroups(g, s);
    // Returning false from visit skips the descendants but not the siblings.
    if (!visit(g, s)) return;
    // Applied after the visit, so a mask clips its descendants and not the graphic on its own
    // object.
    applyMask(g, s);
    const auto& kids = g.transform().children();
    for (std::size_t i = 0; i < kids.size(); ++i) walk(kids[i]->gameObject(), s, layer, visit);
}

}  // namespace

// Covers the object itself and its ancestors, but groups only; the clip is left unset, and
// stateBeneath adds the masks.
GroupState groupStateOf(const GameObject& o) {
    GroupState s;
    for (const Transform* t = &o.transform(); t; t = t->parent()) applyGroups(t->gameObject(), s);
    return s;
}

void prepareCanvases(const Engine& engine) {
    // Every frame: only the canvases and layout groups, parents before children.
    const TypeInfo& canvasType = typeOf<Canvas>();
    const TypeInfo& layoutType = typeOf<HorizontalLayoutGroup>();
    for (Component* c : engine.liveOfTypes({&canvasType, &layoutType})) {
        if (!canvasWorthy(*c)) continue;
        // The else branch casts without a check, so another type added to the query needs its own
        // branch.
        if (c->typeInfo().derivesFrom(canvasType)) static_cast<Canvas&>(*c).applyCanvasRect();
        else static_cast<HorizontalLayoutGroup&>(*c).layout();
    }
}

void forEachInDrawOrder(const Engine& engine, const std::function<bool(GameObject&, const GroupState&)>& visit) {
    std::vector<Layer> layers;
    for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()})
        for (GameObject* r : *roots) discoverLayers(*r, true, layers);
    // Stability decides ties: orders 0, 5, 0 become 0, 0, 5 with the two zeros as found, so
    // persistent roots follow scene roots of the same order.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    for (const Layer& l : layers) {
        if (!l.enabled) continue;
        const Transform* parent = l.root->transform().parent();
        // A canvas below a plain object still inherits that object's groups and masks. The state
        // stops at the parent because walk applies the root's own groups, which would otherwise
        // count twice.
        walk(*l.root, parent ? stateBeneath(parent->gameObject()) : GroupState{}, l, visit);
    }
}

}  // namespace detail

}  // namespace dalawa::rt
