/*
 * Turns parsed scene and resource JSON into trees of game objects while the engine is in its
 * staging state. Staging fetches the document, opens a staging scope and lets a builder create
 * objects depth first; components are queued as they are made, and their fields are read once the
 * whole tree stands. A prefab reference runs a nested builder over another document, sharing the
 * error list and the stack of open resource ids. Most problems are collected while building goes
 * on, so one attempt can report many of them. Blocking errors are weighed at the end, and a tree
 * that has any is discarded.
 */
#include <algorithm>
#include <cmath>

#include "platform/ContentInternal.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/detail/Staging.h"

namespace dalawa::rt {

using namespace detail;

namespace {
// Far deeper than any layout; it keeps a runaway file from exhausting the stack.
constexpr int kMaxDepth = 100;
// Far more than any scene needs; an object holding thousands makes every frame crawl.
constexpr std::size_t kMaxComponentsPerObject = 64;
constexpr std::size_t kMaxChildrenPerObject = 1000;
// Serves both as the check for unknown members and as the candidates for suggestions. A member
// newly read by build must be added here too, or content using it is reported as an error.
const std::vector<std::string> kObjectMembers = {"name",       "tag",      "active",   "rect",   "transform",
                                                 "components", "children", "prefab",   "$schema"};
}

// Returns null only when the depth or the JSON kind rules out an object. After other errors it
// still returns an object, so that the members below it are checked in the same run.
GameObject* DocumentBuilder::build(const Json& j, Transform* parent, const std::string& path, int depth) {
    // A root has depth 0 and its children 1, so an object at depth 100 is still built and one at
    // 101 is refused together with what it holds.
    if (depth > kMaxDepth) {
        ctx_.error(path, "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    if (!j.is_object()) {
        detail::expected(ctx_, path, "an object", j);
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(kObjectMembers.begin(), kObjectMembers.end(), it.key()) == kObjectMembers.end())
            ctx_.error(member(path, it.key()),
                       "unknown member " + shown(it.key()) + " of an object" + suggestion(it.key(), kObjectMembers));
    const auto rectIt = j.find("rect");
    const auto transformIt = j.find("transform");
    const bool hasRect = rectIt != j.end(), hasTransform = transformIt != j.end();
    if (hasRect && hasTransform) ctx_.error(path, "an object has \"rect\" or \"transform\", not both");

    // haveName stays false for a missing name and for a refused one alike; the difference matters
    // below, where a refused name must not be reported a second time as missing.
    std::string name;
    bool haveName = false;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string() || n->get<std::string>().empty()) {
            detail::expected(ctx_, member(path, "name"), "a name", *n);
        } else if (n->get<std::string>().find('/') != std::string::npos) {
            ctx_.error(member(path, "name"), "an object name cannot hold '/' (it separates the parts of a path)");
        } else {
            name = n->get<std::string>();
            haveName = true;
        }
    }

    // A prefab's tree is complete, with its fields read, before the remaining members of j are
    // applied. Those members then act on the prefab's root: tag, active and transform values
    // replace its own, while components and children are added to the ones it has.
    const auto prefabIt = j.find("prefab");
    GameObject* o = prefabIt != j.end() ? buildPrefab(*prefabIt, parent, member(path, "prefab"), depth) : nullptr;
    if (o) {
        if (haveName) o->setName(name);
    } else {
        // Also reached when the prefab could not be built. A plain object then stands in for it,
        // and no missing name is reported, since an object with a prefab may leave its name out.
        if (!haveName && prefabIt == j.end() && !j.contains("name")) ctx_.error(path, "missing \"name\"");
        // Without either member the kind follows the parent: a child of a rect becomes a rect, and
        // a root or a child of a plain transform gets a plain one. An explicit "transform" under a
        // rect parent stays plain.
        const bool rect = hasRect || (!hasTransform && parent && parent->isRect());
        o = &engine_.createObject(haveName ? name : std::string("GameObject"), parent, rect);
    }

    if (auto t = j.find("tag"); t != j.end()) {
        if (!t->is_string()) {
            detail::expected(ctx_, member(path, "tag"), "a tag", *t);
        } else {
            const std::string tag = t->get<std::string>();
            if (!pack_.isKnownTag(tag)) {
                // The settings list leaves out the two built-in tags, so they are added to a copy
                // to let a misspelt "Untagged" get its suggestion.
                std::vector<std::string> known = pack_.settings().tags;
                known.insert(known.end(), {"Untagged", "MainCamera"});
                ctx_.error(member(path, "tag"),
                           "unknown tag " + shown(tag) + " (not in the tags of settings.json)" + suggestion(tag, known));
            }
            o->setTag(tag);
        }
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean()) o->setActive(a->get<bool>());
        else detail::expected(ctx_, member(path, "active"), "a boolean", *a);
    }

    // Asked of the object itself, because a prefab's root brings its kind from its own file and j
    // cannot change it. When j has both members neither is read, as the conflict was reported
    // above.
    const bool isRect = o->transform().isRect();
    if (hasRect && !hasTransform) {
        if (isRect) readTransform(o->transform(), *rectIt, member(path, "rect"), true);
        else ctx_.error(member(path, "rect"), "the prefab's root has a \"transform\", not a \"rect\"");
    } else if (hasTransform && !hasRect) {
        if (!isRect) readTransform(o->transform(), *transformIt, member(path, "transform"), false);
        else ctx_.error(member(path, "transform"), "this object has a \"rect\" (it is a UI object), not a \"transform\"");
    }

    // Gives the number of entries to build. A list of 70 components yields one error and the count
    // 64; the loops call this once, in their initializer, so the error is not repeated.
    auto capped = [&](const Json& list, std::size_t cap, const char* name, const char* what) {
        if (list.size() <= cap) return list.size();
        ctx_.error(member(path, name), "an object may hold at most " + std::to_string(cap) + " " + what + ", not " +
                                           std::to_string(list.size()) + "; the rest are left out");
        return cap;
    };
    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array()) detail::expected(ctx_, member(path, "components"), "a list of components", *c);
        else
            for (std::size_t i = 0, n = capped(*c, kMaxComponentsPerObject, "components", "components"); i < n; ++i)
                addComponent(*o, (*c)[i], index(member(path, "components"), i));
    }
    if (auto c = j.find("children"); c != j.end()) {
        if (!c->is_array()) detail::expected(ctx_, member(path, "children"), "a list of objects", *c);
        else
            for (std::size_t i = 0, n = capped(*c, kMaxChildrenPerObject, "children", "children"); i < n; ++i)
                build((*c)[i], &o->transform(), index(member(path, "children"), i), depth + 1);
    }
    return o;
}

// Builds the resource under parent with a builder of its own, so errors name the resource's file
// and object paths inside it resolve from its own root, not from the document that refers to it.
GameObject* DocumentBuilder::buildPrefab(const Json& idJson, Transform* parent, const std::string& path, int depth) {
    if (!idJson.is_string()) {
        detail::expected(ctx_, path, "a resource id", idJson);
        return nullptr;
    }
    const std::string id = idJson.get<std::string>();
    auto it = pack_.resources_.find(id);
    if (it == pack_.resources_.end()) {
        ctx_.error(path, "no resource " + shown(id) + suggestion(id, pack_.resourceIds()));
        return nullptr;
    }
    // The stack holds the resources now being built. If A holds B and B holds A, the stack is A, B
    // when A is met again, and the recursion stops. Using one resource twice side by side is
    // allowed, since its id is popped after each use.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), id) != prefabStack_.end()) {
        ctx_.error(path, "resource " + shown(id) + " contains itself");
        return nullptr;
    }
    const ContentPack::Document* doc = pack_.document(it->second);
    if (!doc || !doc->ok) {
        if (doc) addError(*ctx_.errors, doc->parseError);
        return nullptr;
    }
    prefabStack_.push_back(id);
    DocumentBuilder sub(pack_, engine_, *doc, *ctx_.errors, prefabStack_);
    // The depth is handed on unchanged because the prefab's root takes the place of the referring
    // object; nested prefabs thus count towards the same limit.
    GameObject* root = sub.build(doc->json, parent, "$", depth);
    if (root) sub.addRoot(root);
    // Runs before the caller may rename the root, so object paths in the resource start with the
    // name written in its own file.
    sub.finish();
    prefabStack_.pop_back();
    return root;
}

void DocumentBuilder::readTransform(Transform& t, const Json& j, const std::string& path, bool rect) {
    if (!j.is_object()) return detail::expected(ctx_, path, "an object", j);
    // The pointer goes through Component before it becomes void, giving the same base address that
    // finish passes for other components. Members absent from j keep the values they had, such as
    // those from a prefab.
    readFields(t.typeInfo(), static_cast<void*>(static_cast<Component*>(&t)), j, ctx_, path, rect ? "rect" : "transform",
               {}, refusedTransformFields(rect));
    // Labels are drawn at their rectangle's size, and layout adds these up: keep them to numbers a
    // screen can hold.
    constexpr float kLargest = 100000;
    // The negated comparison also catches NaN, which fails any <= test. A value of exactly 100000
    // passes.
    if (const auto* r = rect ? dynamic_cast<const RectTransform*>(&t) : nullptr)
        for (const auto& [name, v] : {std::pair{"sizeDelta", r->sizeDelta}, std::pair{"anchoredPosition", r->anchoredPosition}})
            if (!(std::fabs(v.x) <= kLargest && std::fabs(v.y) <= kLargest))
                ctx_.error(member(path, name), "out of range: a rect's size and position are at most 100000 canvas units");
    if (!rect) return;
    // Anchors are fractions of the parent's rectangle; outside 0 to 1 the layout runs off it. The
    // object is still placed, so the scene loads.
    const auto* r = static_cast<const RectTransform*>(&t);
    // These entries go through addError with false as their last value, unlike the range error
    // above, which is what lets the object be kept.
    for (const auto& [name, anchor] : {std::pair{"anchorMin", r->anchorMin}, std::pair{"anchorMax", r->anchorMax}})
        if (!(anchor.x >= 0 && anchor.x <= 1 && anchor.y >= 0 && anchor.y <= 1) && ctx_.errors)
            addError(*ctx_.errors, {ctx_.file, member(path, name),
                                    std::string(name) + " " + Codec<Vec2>::write(&anchor).dump() +
                                        " is outside 0 to 1 (anchors are fractions of the parent's rectangle)",
                                    false});
}

void DocumentBuilder::addComponent(GameObject& o, const Json& j, const std::string& path) {
    if (!j.is_object()) return detail::expected(ctx_, path, "a component (an object with \"type\")", j);
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string())
        return ctx_.error(member(path, "type"), "missing \"type\" (a component type name)");
    const std::string typeName = typeIt->get<std::string>();
    if (typeName == "Transform" || typeName == "RectTransform")
        return ctx_.error(member(path, "type"),
                          "the transform is not listed among the components; use the object's \"transform\" or \"rect\"");
    // A type that is unregistered, of another kind or closed to content gives the same message,
    // and suggestions are drawn only from component types that content may create.
    const TypeInfo* type = Registry::get().find(typeName);
    if (!type || type->kind != TypeKind::Component || !creatableByContent(*type))
        return ctx_.error(member(path, "type"), "unknown component type " + shown(typeName) +
                                                    suggestion(typeName, creatableTypes(TypeKind::Component)));
    Component& c = o.addComponent(type->makeComponent());
    // Keeps a pointer into the parsed document, not a copy, so the document must stay in memory
    // until finish has run.
    pending_.push_back({&c, &j, path});
}

// Must run after the whole tree is built and its roots are added, because a field may name an
// object that comes later in the file. The queue is emptied at the end, so components are not read
// twice.
void DocumentBuilder::finish() {
    for (const Pending& p : pending_)
        readFields(p.component->typeInfo(), static_cast<void*>(p.component), *p.json, ctx_, p.path,
                   p.component->typeName(), {"type"});
    // A separate loop, so that a component's check can look at other components of this document
    // with their fields already filled in.
    for (const Pending& p : pending_) {
        std::vector<std::string> problems;
        p.component->validateContent(problems);
        for (const auto& problem : problems)
            if (ctx_.errors) addError(*ctx_.errors, {ctx_.file, p.path, problem, false});
    }
    pending_.clear();
}

// ---- staging scenes and resources ----

namespace {
// Builds asleep; restores the engine's staging state afterwards.
class StagingScope {
public:
    // Remembers whether staging was already on. A scope opened inside another leaves the state
    // alone, and the outer one ends it.
    explicit StagingScope(Engine& e) : e_(e), was_(detail::Staging::active(e)) {
        if (!was_) detail::Staging::begin(e_);
    }
    ~StagingScope() {
        if (!was_) detail::Staging::end(e_);
    }

private:
    Engine& e_;
    bool was_;
};

// The errors of one staging, kept apart so that whether it failed is judged on them alone, then
// handed on: addError may count them into an earlier entry of the same file.
class ErrorBatch {
public:
    explicit ErrorBatch(std::vector<ContentError>& out) : out_(out) {}
    // Handing on in the destructor covers the early returns as well as the normal end.
    ~ErrorBatch() {
        for (ContentError& e : errors) addError(out_, std::move(e));
    }
    ErrorBatch(const ErrorBatch&) = delete;
    ErrorBatch& operator=(const ErrorBatch&) = delete;
    std::vector<ContentError> errors;

private:
    std::vector<ContentError>& out_;
};
}  // namespace

// On success roots holds the new root objects in file order, and out may still have gained
// problems that do not block. On failure roots is empty and what was built has been discarded.
bool ContentPack::stageScene(Engine& engine, const std::string& file, std::vector<GameObject*>& roots,
                             std::vector<ContentError>& out) const {
    roots.clear();
    ErrorBatch batch(out);
    std::vector<ContentError>& errors = batch.errors;
    // Normalized to match the key of the document table: "scenes/./Start.json" becomes
    // "scenes/Start.json".
    const std::string rel = fs::path(file).lexically_normal().generic_string();
    const Document* doc = document(rel);
    if (!doc) {
        errors.push_back({pathOf(rel), "", "missing file"});
        return false;
    }
    if (!doc->ok) {
        addError(errors, doc->parseError);
        return false;
    }
    ReadContext ctx;
    ctx.file = doc->file;
    ctx.errors = &errors;
    const Json& j = doc->json;
    if (!j.is_object()) {
        detail::expected(ctx, "$", "an object with \"objects\"", j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "$schema")
            ctx.error(member("$", it.key()), "unknown member " + shown(it.key()) + " of a scene" + suggestion(it.key(), {"objects"}));
    auto objects = j.find("objects");
    if (objects == j.end()) {
        ctx.error("$", "missing \"objects\" (the list of the scene's root objects)");
        return false;
    }
    if (!objects->is_array()) {
        detail::expected(ctx, "$.objects", "a list of objects", *objects);
        return false;
    }
    {
        StagingScope staging(engine);
        std::vector<std::string> prefabStack;
        DocumentBuilder builder(*this, engine, *doc, errors, prefabStack);
        // A root that cannot be built is skipped and the rest are still tried, so their problems
        // are reported too. Paths between roots resolve in finish, when the list is complete.
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (GameObject* o = builder.build((*objects)[i], nullptr, index("$.objects", i))) {
                builder.addRoot(o);
                roots.push_back(o);
            }
        builder.finish();
    }
    // Has to come after finish, as the builder's queue points into this JSON; doc, j and objects
    // must not be used below.
    releaseDocument(rel);  // built: the parsed file is not needed until the scene is entered again
    if (anyBlocking(errors)) {
        detail::Staging::discardRoots(engine, roots);
        roots.clear();
        return false;
    }
    return true;
}

// Works like stageScene for a single root, but keeps the parsed document for further copies. The
// caller receives the staged original and has to discard it.
GameObject* ContentPack::stageResource(Engine& engine, const std::string& id, std::vector<ContentError>& out) const {
    ErrorBatch batch(out);
    std::vector<ContentError>& errors = batch.errors;
    auto it = resources_.find(id);
    if (it == resources_.end()) {
        errors.push_back({pathOf("resources/" + id + ".json"), "", "missing file (no resource \"" + id + "\")"});
        return nullptr;
    }
    const Document* doc = document(it->second);
    if (!doc || !doc->ok) {
        if (doc) addError(errors, doc->parseError);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        StagingScope staging(engine);
        // Starts with the resource's own id, so a direct reference to itself is refused at the
        // first nested prefab.
        std::vector<std::string> prefabStack{id};
        DocumentBuilder builder(*this, engine, *doc, errors, prefabStack);
        root = builder.build(doc->json, nullptr, "$");
        if (root) builder.addRoot(root);
        builder.finish();
    }
    if (anyBlocking(errors)) {
        if (root) detail::Staging::discardRoots(engine, {root});
        return nullptr;
    }
    return root;
}

GameObject* ContentPack::instantiate(Engine& engine, const std::string& id, Transform* parent,
                                     std::vector<ContentError>& errors) const {
    // The resource is built asleep, then copied by the engine, which places and wakes the copy the way
    // it does any instantiated object (under an inactive parent it sleeps until shown).
    Ref<GameObject> original = stageResource(engine, id, errors);
    if (!original) return nullptr;
    GameObject& copy = engine.instantiate(*original, parent);
    // Tested again because the copy has been made and woken in between. The original served as a
    // pattern and is dropped, leaving the copy.
    if (original) detail::Staging::discardRoots(engine, {original.get()});
    return &copy;
}

// Problems are logged even when an object is returned: an anchor of 1.5, for example, gives a log
// entry and a live copy.
GameObject* ContentPack::instantiate(Engine& engine, const std::string& id, Transform* parent) const {
    std::vector<ContentError> errors;
    GameObject* o = instantiate(engine, id, parent, errors);
    for (const auto& e : errors) log::error(e.str());
    return o;
}

}  // namespace dalawa::rt
