/*
 * Loads a content folder into memory and turns its scene and resource files into engine objects.
 * ContentPack::load drives a PackLoader through fixed steps, where later steps look up what
 * earlier ones stored. Staging then runs a DocumentBuilder over an already parsed document, first
 * creating objects and afterwards reading component fields. Problems are gathered in a list with
 * file and JSON path instead of stopping at the first one. Staged objects are thrown away when
 * blocking errors were added, and instantiate copies a staged resource into the running scene.
 */
#include "platform/Content.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/ClipInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace dalawa::rt {

namespace fs = std::filesystem;

// One parsed scene or resource file. It is kept even when parsing failed, so that staging it later
// can report the same error again. Builders hold pointers into json, so it must not change while
// objects are built.
struct ContentPack::Document {
    std::string file;  // as errors name it
    bool ok = false;
    ContentError parseError;  // when !ok
    Json json;
};

namespace {

// ---- files and JSON ----

bool readWholeFile(const fs::path& p, std::string& out) {
    // Binary mode keeps the bytes as they are on disk, without line ending translation.
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file inserts nothing and fails only s, not in, so it counts as read and yields an
    // empty text, which the JSON parser then rejects.
    s << in.rdbuf();
    if (in.bad()) return false;
    out = s.str();
    return true;
}

// Parses a file; on failure the error says what and where (line and column for malformed JSON).
bool parseJsonFile(const fs::path& p, const std::string& shownAs, Json& out, ContentError& error) {
    std::error_code ec;
    // A folder of that name counts as missing too. The error_code form reports trouble as false
    // instead of throwing.
    if (!fs::is_regular_file(p, ec)) {
        error = {shownAs, "", "missing file"};
        return false;
    }
    std::string text;
    if (!readWholeFile(p, text)) {
        error = {shownAs, "", "cannot read the file"};
        return false;
    }
    // Runs before the parser so that bad bytes get their own error instead of a parser message.
    if (detail::invalidUtf8(text, shownAs, error)) return false;
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." ->
        // "malformed JSON at line 3, column 5: syntax error ..."
        std::string what = e.what();
        const std::string marker = "parse error at ";
        const auto at = what.find(marker);
        // If the library's wording lacks the marker, its whole message is kept.
        what = at == std::string::npos ? what : what.substr(at + marker.size());
        error = {shownAs, "", "malformed JSON at " + what};
        return false;
    }
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for the negative values that
    // non-ASCII bytes can have as plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Edits between two words, a swap of neighbours counting as one (a common typing slip).
std::size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. The first row
    // and column compare with an empty word, which costs one edit per letter.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Handles two swapped neighbours: "tga" against "tag" costs 1 here, where two
            // replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// " (did you mean \"X\"?)" when one candidate is close to the word, else "".
std::string suggestion(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string w = lower(word);
    std::string best;
    // Starts one above the largest distance allowed, which is a third of the word and at least 1.
    // A word of 9 letters accepts up to 3 edits, one of 3 letters only 1.
    std::size_t bestD = std::max<std::size_t>(1, w.size() / 3) + 1;
    for (const auto& c : candidates) {
        const std::size_t d = editDistance(w, lower(c));
        // Being strict, the test keeps the earliest candidate when two are equally close.
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

// This and member() build the JSON paths shown in errors, such as "$.scenes[2].file".
std::string index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
std::string member(const std::string& path, const std::string& key) { return path + "." + key; }

// A relative path that stays inside the pack: no root, no "..".
bool isInsidePath(const std::string& rel) {
    const fs::path p(rel);
    // The root name test catches a Windows path like "C:x", which has a drive but is not absolute.
    if (rel.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path parts, so a file called "a..b" is still accepted.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Files that may sit beside content without being content: notes and licence manifests.
bool isNoteFile(const fs::path& p) {
    const std::string ext = lower(p.extension().string());
    // A file without an extension, such as LICENSE, counts as a note.
    return ext.empty() || ext == ".md" || ext == ".txt";
}

struct FoundFile {
    std::string rel;    // below the folder, with its extension, '/' separated
    std::string id;     // rel without the extension
    std::string ext;    // lower case, with the dot
    fs::path full;
};

// Every regular file below root/sub, sorted by relative path; hidden files are skipped.
std::vector<FoundFile> listFiles(const fs::path& folder) {
    std::vector<FoundFile> out;
    std::error_code ec;
    // A missing folder gives an empty list, so a pack need not have each kind of content.
    if (!fs::is_directory(folder, ec)) return out;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Without this the walk would enter a hidden folder and list its files, whose own
            // names need not start with a dot.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        FoundFile f;
        f.full = it->path();
        f.rel = it->path().lexically_relative(folder).generic_string();
        f.ext = lower(it->path().extension().string());
        // Cuts by the length of the original extension: "ui/play.PNG" has 11 characters, 4 of them
        // extension, which leaves the id "ui/play".
        f.id = f.rel.substr(0, f.rel.size() - it->path().extension().string().size());
        out.push_back(std::move(f));
    }
    // Directory order differs between systems. Sorting fixes the order of errors and decides which
    // of two files with the same id is kept.
    std::sort(out.begin(), out.end(), [](const FoundFile& a, const FoundFile& b) { return a.rel < b.rel; });
    return out;
}

// Lists the type names for suggestions. The exclusions match the checks in addComponent and
// readRecords, so a suggested name is one they would accept; change them together.
std::vector<std::string> creatableTypes(TypeKind kind) {
    std::vector<std::string> out;
    for (const TypeInfo* t : Registry::get().all()) {
        if (t->kind != kind) continue;
        if (kind == TypeKind::Component && (!t->makeComponent || t->name == "Component" || t->name == "Transform" ||
                                            t->name == "RectTransform"))
            continue;
        if (kind == TypeKind::Record && (!t->makeRecord || t->name == "Record")) continue;
        out.push_back(t->name);
    }
    return out;
}

// The names in skip are fields that the caller refuses, so they must not be suggested either.
std::vector<std::string> fieldNames(const TypeInfo& t, std::initializer_list<const char*> skip = {}) {
    std::vector<std::string> out;
    for (const auto& f : t.fields)
        if (std::none_of(skip.begin(), skip.end(), [&](const char* s) { return f.name == s; })) out.push_back(f.name);
    return out;
}

// Reads what content may hold: the references of a pack, and objects by path from the roots of the
// document being built.
class PackContext : public ReadContext {
public:
    explicit PackContext(const ContentPack& pack) : pack_(pack) {}
    // Points at the builder's live list, so roots added later are seen too. It stays null while
    // records are read, when there are no objects to find.
    const std::vector<GameObject*>* roots = nullptr;

    const Record* findRecord(const std::string& id) const override { return pack_.record(id); }
    const Sprite* findSprite(const std::string& id) const override { return pack_.sprite(id); }
    const AudioClip* findClip(const std::string& id) const override { return pack_.clip(id); }
    const Font* findFont(const std::string& id) const override { return pack_.font(id); }
    bool resolvesReferences() const override { return true; }

    // Matches the part before the first slash against the roots and leaves the rest to
    // Transform::find. For "Canvas/Menu/Play" the root is "Canvas" and the search below it is for
    // "Menu/Play".
    GameObject* findObject(const std::string& path) const override {
        if (!roots) return nullptr;
        const std::size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : *roots) {
            if (r->name() != first || r->isDestroyed()) continue;
            if (slash == std::string::npos) return r;
            // A root with the right name but without the rest of the path does not end the search;
            // a later root of the same name may hold it.
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

private:
    const ContentPack& pack_;
};

// Reads the members of j into the registered fields of self, except the keys in skip; an unknown
// member is an error naming what it is a member of.
void readFields(const TypeInfo& type, void* self, const Json& j, const ReadContext& ctx, const std::string& path,
                const std::string& what, std::initializer_list<const char*> skip,
                std::initializer_list<const char*> forbidden = {}) {
    // Keys in skip are passed over silently because the caller deals with them. Keys in forbidden
    // are reported as unknown although the type has such fields. Fields that j does not mention
    // keep their current values, which is how an object built from a prefab overrides only what it
    // names.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        const bool isForbidden = std::any_of(forbidden.begin(), forbidden.end(), [&](const char* s) { return key == s; });
        const FieldInfo* f = isForbidden ? nullptr : type.field(key);
        if (!f) {
            ctx.error(member(path, key),
                      "unknown field \"" + key + "\" of " + what + suggestion(key, fieldNames(type, forbidden)));
            continue;
        }
        // self must be the address that the field accessors expect, which is why callers convert
        // to the Component or Record base before the pointer becomes void.
        f->type->read(f->at(self), it.value(), ctx, member(path, key));
    }
}

}  // namespace

// ---- building objects from a scene or resource file ----

// Builds the objects of one document in two passes: first every object and component (so that object
// paths resolve), then the component fields, then each component's own content checks.
class DocumentBuilder {
public:
    // Keeps references to the pack, the engine, the error list and the prefab stack, so all of
    // them must outlive the builder.
    DocumentBuilder(const ContentPack& pack, Engine& engine, const ContentPack::Document& doc,
                    std::vector<ContentError>& errors, std::vector<std::string>& prefabStack)
        : pack_(pack), engine_(engine), ctx_(pack), prefabStack_(prefabStack) {
        ctx_.file = doc.file;
        ctx_.errors = &errors;
        // The context points into this very builder, so a builder must not be copied or moved.
        ctx_.roots = &roots_;
    }

    // Left to the caller because build() also runs for children. It must be called for each root
    // before finish(), or object paths in component fields find nothing.
    void addRoot(GameObject* o) { roots_.push_back(o); }

    // Creates the object with its tag, transform, components and children, but leaves the
    // component fields to finish(). Returns null when j is not an object or lies too deep; other
    // problems are recorded and the building goes on.
    GameObject* build(const Json& j, Transform* parent, const std::string& path, int depth = 0);

    // Must run after the last build() call. Waiting until then lets a component name an object
    // that comes later in the file.
    void finish() {
        for (const Pending& p : pending_)
            readFields(p.component->typeInfo(), static_cast<void*>(p.component), *p.json, ctx_, p.path,
                       p.component->typeName(), {"type"});
        // A separate loop, so a component's check sees the other components of this document with
        // their fields already read.
        for (const Pending& p : pending_) {
            std::vector<std::string> problems;
            p.component->validateContent(problems);
            for (const auto& problem : problems)
                if (ctx_.errors) ctx_.errors->push_back({ctx_.file, p.path, problem, false});
        }
        pending_.clear();
    }

private:
    struct Pending {
        Component* component;  // lives while the document is built: nothing wakes or dies meanwhile
        // Points into the parsed document, which the pack keeps for longer than the builder lives.
        const Json* json;
        std::string path;
    };

    GameObject* buildPrefab(const Json& id, Transform* parent, const std::string& path, int depth);
    void readTransform(Transform& t, const Json& j, const std::string& path, bool rect);
    void addComponent(GameObject& o, const Json& j, const std::string& path);

    const ContentPack& pack_;
    Engine& engine_;
    PackContext ctx_;
    // Ids of the resources now being built, outermost first. Nested builders share it so that a
    // cycle across files is noticed.
    std::vector<std::string>& prefabStack_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
};

namespace {
// Far deeper than any layout; it keeps a runaway file from exhausting the stack.
constexpr int kMaxDepth = 100;
// Serves both as the list of accepted members and as the candidates for suggestions. A member that
// build() handles must also stand here, or it is reported as unknown.
const std::vector<std::string> kObjectMembers = {"name",       "tag",      "active",   "rect",   "transform",
                                                 "components", "children", "prefab",   "$schema"};
}

GameObject* DocumentBuilder::build(const Json& j, Transform* parent, const std::string& path, int depth) {
    // The top object has depth 0. buildPrefab passes its depth on, so prefabs inside prefabs count
    // towards the same limit.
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
                       "unknown member \"" + it.key() + "\" of an object" + suggestion(it.key(), kObjectMembers));
    const auto rectIt = j.find("rect");
    const auto transformIt = j.find("transform");
    const bool hasRect = rectIt != j.end(), hasTransform = transformIt != j.end();
    // When both are given, neither is read further down, and an object created here becomes a
    // rect.
    if (hasRect && hasTransform) ctx_.error(path, "an object has \"rect\" or \"transform\", not both");

    std::string name;
    bool haveName = false;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string() || n->get<std::string>().empty()) {
            // A bad name leaves haveName false, so the object ends up with the prefab's name or
            // the default one.
            detail::expected(ctx_, member(path, "name"), "a name", *n);
        } else if (n->get<std::string>().find('/') != std::string::npos) {
            ctx_.error(member(path, "name"), "an object name cannot hold '/' (it separates the parts of a path)");
        } else {
            name = n->get<std::string>();
            haveName = true;
        }
    }

    const auto prefabIt = j.find("prefab");
    // A prefab is built first, under the same parent, and the other members of j are then applied
    // on top of it.
    GameObject* o = prefabIt != j.end() ? buildPrefab(*prefabIt, parent, member(path, "prefab"), depth) : nullptr;
    if (o) {
        if (haveName) o->setName(name);
    } else {
        // A prefab brings its own name, so only plain objects must have one. The last test keeps a
        // bad name, already reported above, from being called missing as well.
        if (!haveName && prefabIt == j.end() && !j.contains("name")) ctx_.error(path, "missing \"name\"");
        // An object that says nothing follows its parent: under a rect it becomes a rect, at the
        // root it gets a plain transform. A "transform" member forces the plain kind even under a
        // rect.
        const bool rect = hasRect || (!hasTransform && parent && parent->isRect());
        // After a failed prefab an empty object takes its place, so the remaining members and
        // children are still checked in the same run.
        o = &engine_.createObject(haveName ? name : std::string("GameObject"), parent, rect);
    }

    if (auto t = j.find("tag"); t != j.end()) {
        if (!t->is_string()) {
            detail::expected(ctx_, member(path, "tag"), "a tag", *t);
        } else {
            const std::string tag = t->get<std::string>();
            if (!pack_.isKnownTag(tag)) {
                std::vector<std::string> known = pack_.settings().tags;
                // These two are accepted without being listed in the settings, so they are offered
                // as suggestions too.
                known.insert(known.end(), {"Untagged", "MainCamera"});
                ctx_.error(member(path, "tag"),
                           "unknown tag \"" + tag + "\" (not in the tags of settings.json)" + suggestion(tag, known));
            }
            o->setTag(tag);
        }
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean()) o->setActive(a->get<bool>());
        else detail::expected(ctx_, member(path, "active"), "a boolean", *a);
    }

    // Asked of the object and not of the JSON, because a prefab's root brings its own kind of
    // transform, which this object's members cannot change.
    const bool isRect = o->transform().isRect();
    if (hasRect && !hasTransform) {
        if (isRect) readTransform(o->transform(), *rectIt, member(path, "rect"), true);
        else ctx_.error(member(path, "rect"), "the prefab's root has a \"transform\", not a \"rect\"");
    } else if (hasTransform && !hasRect) {
        if (!isRect) readTransform(o->transform(), *transformIt, member(path, "transform"), false);
        else ctx_.error(member(path, "transform"), "this object has a \"rect\" (it is a UI object), not a \"transform\"");
    }

    // Added in the listed order, besides the components that a prefab already put on the object.
    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array()) detail::expected(ctx_, member(path, "components"), "a list of components", *c);
        else
            for (std::size_t i = 0; i < c->size(); ++i) addComponent(*o, (*c)[i], index(member(path, "components"), i));
    }
    // A child that cannot be built is reported and left out, while its siblings are still built.
    if (auto c = j.find("children"); c != j.end()) {
        if (!c->is_array()) detail::expected(ctx_, member(path, "children"), "a list of objects", *c);
        else
            for (std::size_t i = 0; i < c->size(); ++i)
                build((*c)[i], &o->transform(), index(member(path, "children"), i), depth + 1);
    }
    return o;
}

// Builds the resource with a builder of its own. Object paths inside the prefab therefore start at
// the prefab's root, and errors name the prefab's file. Returns null when the id is wrong, the
// file is malformed or the resource contains itself.
GameObject* DocumentBuilder::buildPrefab(const Json& idJson, Transform* parent, const std::string& path, int depth) {
    if (!idJson.is_string()) {
        detail::expected(ctx_, path, "a resource id", idJson);
        return nullptr;
    }
    const std::string id = idJson.get<std::string>();
    auto it = pack_.resources_.find(id);
    if (it == pack_.resources_.end()) {
        ctx_.error(path, "no resource \"" + id + "\"" + suggestion(id, pack_.resourceIds()));
        return nullptr;
    }
    // If A holds B and B holds A, the stack is A, B when A comes up again, and the recursion stops
    // here. Using one prefab twice side by side is fine, since its id is popped after each use.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), id) != prefabStack_.end()) {
        ctx_.error(path, "resource \"" + id + "\" contains itself");
        return nullptr;
    }
    const ContentPack::Document* doc = pack_.document(it->second);
    if (!doc || !doc->ok) {
        // Goes into the list of the current staging call, which may not be the one that load()
        // filled.
        if (doc) ctx_.errors->push_back(doc->parseError);
        return nullptr;
    }
    prefabStack_.push_back(id);
    DocumentBuilder sub(pack_, engine_, *doc, *ctx_.errors, prefabStack_);
    // The path starts again at "$" because it now refers to the prefab's own document, while the
    // depth carries on.
    GameObject* root = sub.build(doc->json, parent, "$", depth);
    if (root) sub.addRoot(root);
    // The prefab's fields are complete before the outer document's are read, and they can name
    // only objects inside the prefab.
    sub.finish();
    // Reached with or without a root, so each push has its pop.
    prefabStack_.pop_back();
    return root;
}

void DocumentBuilder::readTransform(Transform& t, const Json& j, const std::string& path, bool rect) {
    if (!j.is_object()) return detail::expected(ctx_, path, "an object", j);
    // A rect is placed by its anchors: its "position" field would be ignored, so it is refused.
    if (rect) {
        // "enabled" is refused as well, for both kinds of transform. The pointer passes through
        // Component so that the fields get the same kind of address as finish() gives them for
        // other components.
        readFields(t.typeInfo(), static_cast<void*>(static_cast<Component*>(&t)), j, ctx_, path, "rect", {}, {"enabled", "position"});
        // Labels are drawn at their rectangle's size, and layout adds these up: keep them to numbers
        // a screen can hold.
        constexpr float kLargest = 100000;
        // Tests the values after reading, so sizes that came from a prefab are covered too. The
        // negated comparison makes NaN fail as well as 100001.
        if (const auto* r = dynamic_cast<const RectTransform*>(&t))
            for (const auto& [name, v] : {std::pair{"sizeDelta", r->sizeDelta}, std::pair{"anchoredPosition", r->anchoredPosition}})
                if (!(std::fabs(v.x) <= kLargest && std::fabs(v.y) <= kLargest))
                    ctx_.error(member(path, name), "out of range: a rect's size and position are at most 100000 canvas units");
    } else readFields(t.typeInfo(), static_cast<void*>(static_cast<Component*>(&t)), j, ctx_, path, "transform", {}, {"enabled"});
}

// Creates the component with its default values and queues its JSON for finish(). A component with
// a missing or unknown type is reported and not added.
void DocumentBuilder::addComponent(GameObject& o, const Json& j, const std::string& path) {
    if (!j.is_object()) return detail::expected(ctx_, path, "a component (an object with \"type\")", j);
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string())
        return ctx_.error(member(path, "type"), "missing \"type\" (a component type name)");
    const std::string typeName = typeIt->get<std::string>();
    // These are real types, so calling them unknown would mislead; the message points to the
    // member to use instead.
    if (typeName == "Transform" || typeName == "RectTransform")
        return ctx_.error(member(path, "type"),
                          "the transform is not listed among the components; use the object's \"transform\" or \"rect\"");
    const TypeInfo* type = Registry::get().find(typeName);
    if (!type || type->kind != TypeKind::Component || !type->makeComponent || typeName == "Component")
        return ctx_.error(member(path, "type"), "unknown component type \"" + typeName + "\"" +
                                                    suggestion(typeName, creatableTypes(TypeKind::Component)));
    Component& c = o.addComponent(type->makeComponent());
    pending_.push_back({&c, &j, path});
}

// ---- loading the pack ----

class PackLoader {
public:
    // Fills the private members of the pack directly. root_ is taken from dir_ here, so the pack
    // must have its folder set before a loader is made.
    PackLoader(ContentPack& pack, std::vector<ContentError>& errors) : pack_(pack), errors_(errors), root_(pack.dir_) {}

    // The steps depend on this order. scanFonts checks the default font that readSettings stored,
    // parseDocuments adds the files named by the build list, and readRecords resolves ids against
    // the pictures, clips and fonts found before it.
    bool readBuildList();
    void readSettings();
    void scanPictures();
    void scanClips();
    void scanFonts();
    void parseDocuments();
    void readRecords();

private:
    void error(const std::string& rel, const std::string& path, const std::string& message) {
        errors_.push_back({pack_.pathOf(rel), path, message});
    }
    // Checks a file's extension against the accepted ones; notes are skipped silently.
    bool accepted(const std::string& folder, const FoundFile& f, std::initializer_list<const char*> exts,
                  const char* what);

    ContentPack& pack_;
    std::vector<ContentError>& errors_;
    fs::path root_;
};

bool PackLoader::accepted(const std::string& folder, const FoundFile& f, std::initializer_list<const char*> exts,
                          const char* what) {
    // f.ext is already lower case, so "Icon.PNG" matches ".png".
    if (std::any_of(exts.begin(), exts.end(), [&](const char* e) { return f.ext == e; })) return true;
    if (!isNoteFile(f.full)) {
        std::string list;
        for (const char* e : exts) list += (list.empty() ? "" : ", ") + std::string(e);
        error(folder + "/" + f.rel, "", std::string("unsupported ") + what + " file type \"" + f.ext + "\" (use " + list + ")");
    }
    return false;
}

// Returns false only when build.json cannot be parsed or is not an object, which ends the load.
// Other problems are recorded, and a scene entry with a bad member is left out.
bool PackLoader::readBuildList() {
    Json j;
    ContentError e;
    if (!parseJsonFile(root_ / "build.json", pack_.pathOf("build.json"), j, e)) {
        errors_.push_back(e);
        return false;
    }
    ReadContext ctx;
    ctx.file = pack_.pathOf("build.json");
    ctx.errors = &errors_;
    if (!j.is_object()) {
        detail::expected(ctx, "$", "an object with \"scenes\"", j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes" && it.key() != "$schema")
            ctx.error(member("$", it.key()), "unknown member \"" + it.key() + "\" of the build list");
    auto scenes = j.find("scenes");
    if (scenes == j.end()) {
        ctx.error("$", "missing \"scenes\" (the list of scenes)");
        return true;
    }
    if (!scenes->is_array()) {
        detail::expected(ctx, "$.scenes", "a list of scenes", *scenes);
        return true;
    }
    // Both maps remember where a value was first used, so that a duplicate's message can point
    // there.
    std::map<int, std::string> indexAt;
    std::map<std::string, std::string> nameAt;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const std::string p = index("$.scenes", i);
        const Json& s = (*scenes)[i];
        if (!s.is_object()) {
            detail::expected(ctx, p, "an object with \"index\", \"name\" and \"file\"", s);
            continue;
        }
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "index" && it.key() != "name" && it.key() != "file")
                ctx.error(member(p, it.key()), "unknown member \"" + it.key() + "\" of a scene (index, name, file)");
        SceneEntry entry;
        // Cleared by a bad member without leaving the loop, so one run reports the problems of all
        // three members.
        bool ok = true;
        if (auto x = s.find("index"); x == s.end()) {
            ctx.error(member(p, "index"), "missing \"index\" (the build index)");
            ok = false;
        } else if (!x->is_number_integer()) {
            detail::expected(ctx, member(p, "index"), "an integer", *x);
            ok = false;
        } else if (x->get<std::int64_t>() < 0 || x->get<std::int64_t>() > 1000000) {
            ctx.error(member(p, "index"), "build index " + x->dump() + " is negative or too large");
            ok = false;
        } else {
            // Narrowed only after the 64-bit range check; cast directly, 4294967296 would turn
            // into build index 0.
            entry.buildIndex = static_cast<int>(x->get<std::int64_t>());
            if (auto d = indexAt.find(entry.buildIndex); d != indexAt.end()) {
                ctx.error(member(p, "index"), "duplicate build index " + std::to_string(entry.buildIndex) + " (also at " + d->second + ")");
                ok = false;
            } else {
                // Recorded even if the name or file of this entry turns out bad, so a second use
                // of the index is still reported.
                indexAt[entry.buildIndex] = p;
            }
        }
        if (auto x = s.find("name"); x == s.end() || !x->is_string() || x->get<std::string>().empty()) {
            if (x == s.end()) ctx.error(member(p, "name"), "missing \"name\" (the scene name)");
            else detail::expected(ctx, member(p, "name"), "a scene name", *x);
            ok = false;
        } else {
            entry.name = x->get<std::string>();
            if (auto d = nameAt.find(entry.name); d != nameAt.end()) {
                ctx.error(member(p, "name"), "duplicate scene name \"" + entry.name + "\" (also at " + d->second + ")");
                ok = false;
            } else {
                nameAt[entry.name] = p;
            }
        }
        if (auto x = s.find("file"); x == s.end() || !x->is_string()) {
            if (x == s.end()) ctx.error(member(p, "file"), "missing \"file\" (the scene file)");
            else detail::expected(ctx, member(p, "file"), "a file path", *x);
            ok = false;
        } else {
            // Normalised so that "scenes/./a.json" and "scenes/a.json" are the same key in
            // documents_.
            entry.file = fs::path(x->get<std::string>()).lexically_normal().generic_string();
            std::error_code ec;
            // Tested after normalising: "scenes/../x.json" has become "x.json" and passes, while a
            // leading ".." survives and is refused.
            if (!isInsidePath(entry.file)) {
                ctx.error(member(p, "file"), "\"" + x->get<std::string>() + "\" is not a path inside the pack");
                ok = false;
            } else if (!fs::is_regular_file(root_ / entry.file, ec)) {
                // Here ok stays true. The entry remains in the build list, and staging that scene
                // reports the missing file again.
                ctx.error(member(p, "file"), "missing file \"" + entry.file + "\"");
            }
        }
        // Entries keep the order of the file, which need not be the order of their build indexes.
        if (ok) pack_.buildList_.push_back(std::move(entry));
    }
    return true;
}

void PackLoader::readSettings() {
    Json j;
    ContentError e;
    // On failure the settings keep their defaults and loading carries on.
    if (!parseJsonFile(root_ / "settings.json", pack_.pathOf("settings.json"), j, e)) {
        errors_.push_back(e);
        return;
    }
    ReadContext ctx;
    ctx.file = pack_.pathOf("settings.json");
    ctx.errors = &errors_;
    if (!j.is_object()) return detail::expected(ctx, "$", "an object", j);
    ProjectSettings& s = pack_.settings_;
    // Set as soon as the settings are readable, even if they hold no "tags". Until then isKnownTag
    // accepts any tag, so a broken settings file does not turn each tag in the scenes into a
    // further error.
    pack_.haveTags_ = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const std::string p = member("$", key);
        if (key == "fixedDeltaTime") {
            // A refused value leaves the default in place: 0.02 is taken, while 0 and 1.5 are
            // reported.
            if (!v.is_number()) detail::expected(ctx, p, "a number of seconds", v);
            else if (v.get<double>() <= 0 || v.get<double>() > 1) ctx.error(p, "the fixed time step must be above 0 and at most 1 second");
            else s.fixedDeltaTime = v.get<double>();
        } else if (key == "tags") {
            if (!v.is_array()) {
                detail::expected(ctx, p, "a list of tags", v);
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string() || v[i].get<std::string>().empty()) {
                    detail::expected(ctx, index(p, i), "a tag", v[i]);
                } else if (std::find(s.tags.begin(), s.tags.end(), v[i].get<std::string>()) != s.tags.end()) {
                    ctx.error(index(p, i), "tag \"" + v[i].get<std::string>() + "\" is listed twice");
                } else {
                    s.tags.push_back(v[i].get<std::string>());
                }
            }
        } else if (key == "defaultFont") {
            // Only stored here; whether the font exists is checked in scanFonts, once the fonts
            // are known.
            if (!v.is_string()) detail::expected(ctx, p, "a font id", v);
            else s.defaultFont = v.get<std::string>();
        } else if (key != "$schema") {
            ctx.error(p, "unknown member \"" + key + "\" of the settings" +
                             suggestion(key, {"fixedDeltaTime", "tags", "defaultFont"}));
        }
    }
}

void PackLoader::scanPictures() {
    for (const FoundFile& f : listFiles(root_ / "pictures")) {
        if (!accepted("pictures", f, {".png", ".jpg", ".jpeg"}, "picture")) continue;
        const std::string rel = "pictures/" + f.rel;
        // The id has no extension, so "ui/play.jpg" and "ui/play.png" clash. The files come
        // sorted, so the .jpg is kept and the .png is reported.
        if (pack_.sprites_.count(f.id)) {
            error(rel, "", "picture id \"" + f.id + "\" is already taken by " + pack_.sprites_[f.id]->path);
            continue;
        }
        auto s = std::make_unique<Sprite>();
        s->id = f.id;
        s->path = pack_.pathOf(rel);
        std::string why;
        // A bad header is reported here, once; the picture stays known so that its uses are not errors too.
        if (!detail::readPictureSize(f.full.string(), s->width, s->height, why)) error(rel, "", why);
        pack_.sprites_[f.id] = std::move(s);
    }
}

void PackLoader::scanClips() {
    for (const FoundFile& f : listFiles(root_ / "clips")) {
        if (!accepted("clips", f, {".wav", ".ogg"}, "clip")) continue;
        const std::string rel = "clips/" + f.rel;
        // Likewise "rain.ogg" is kept and "rain.wav" reported.
        if (pack_.clips_.count(f.id)) {
            error(rel, "", "clip id \"" + f.id + "\" is already taken by " + pack_.clips_[f.id]->path);
            continue;
        }
        auto c = std::make_unique<AudioClip>();
        c->id = f.id;
        // The last part of the id: "music/theme" is named "theme".
        c->name = fs::path(f.id).filename().string();
        c->path = pack_.pathOf(rel);
        std::string why;
        // Like a bad picture: reported once here, the clip stays known (with no length).
        if (!readClipInfo(f.full.string(), c->length, why)) {
            c->length = 0;
            error(rel, "", why);
        }
        pack_.clips_[f.id] = std::move(c);
    }
}

void PackLoader::scanFonts() {
    for (const FoundFile& f : listFiles(root_ / "fonts")) {
        if (!accepted("fonts", f, {".ttf", ".otf"}, "font")) continue;
        const std::string rel = "fonts/" + f.rel;
        if (pack_.fonts_.count(f.id)) {
            error(rel, "", "font id \"" + f.id + "\" is already taken by " + pack_.fonts_[f.id]->path);
            continue;
        }
        // Registered by name alone; the font file is not opened here.
        auto font = std::make_unique<Font>();
        font->id = f.id;
        font->path = pack_.pathOf(rel);
        pack_.fonts_[f.id] = std::move(font);
    }
    // Checked after the loop, when all fonts are known. The error names settings.json because the
    // wrong id stands there.
    const std::string& def = pack_.settings_.defaultFont;
    if (!def.empty() && !pack_.font(def)) {
        std::vector<std::string> ids;
        for (auto& [id, font] : pack_.fonts_) ids.push_back(id);
        error("settings.json", "$.defaultFont", "no font \"" + def + "\" in fonts/" + suggestion(def, ids));
    }
}

void PackLoader::parseDocuments() {
    auto add = [&](const std::string& rel, const fs::path& full) {
        auto d = std::make_unique<ContentPack::Document>();
        d->file = pack_.pathOf(rel);
        d->ok = parseJsonFile(full, d->file, d->json, d->parseError);
        if (!d->ok) errors_.push_back(d->parseError);
        // Stored even when malformed, so that staging can tell a broken file from a missing one.
        pack_.documents_[rel] = std::move(d);
    };
    for (const FoundFile& f : listFiles(root_ / "scenes"))
        if (accepted("scenes", f, {".json"}, "scene")) add("scenes/" + f.rel, f.full);
    // The build list may name files outside scenes/, which the scan above did not see. Those that
    // do not exist are skipped, as readBuildList has already reported them.
    for (const SceneEntry& s : pack_.buildList_) {
        std::error_code ec;
        if (!pack_.documents_.count(s.file) && fs::is_regular_file(root_ / s.file, ec)) add(s.file, root_ / s.file);
    }
    for (const FoundFile& f : listFiles(root_ / "resources")) {
        if (!accepted("resources", f, {".json"}, "resource")) continue;
        const std::string rel = "resources/" + f.rel;
        add(rel, f.full);
        // Resources are looked up by id, which leads to the relative path and from there to the
        // document.
        pack_.resources_[f.id] = rel;
    }
}

void PackLoader::readRecords() {
    // Carries the JSON itself, since record files are not kept among the pack's documents.
    struct Pending {
        Record* record;
        Json json;
        std::string file;
    };
    std::deque<Pending> pending;  // stable addresses while the second pass reads
    // First pass: every record exists with its type, so that records may refer to each other.
    for (const FoundFile& f : listFiles(root_ / "records")) {
        if (!accepted("records", f, {".json"}, "record")) continue;
        const std::string rel = "records/" + f.rel;
        Json j;
        ContentError e;
        if (!parseJsonFile(f.full, pack_.pathOf(rel), j, e)) {
            errors_.push_back(e);
            continue;
        }
        if (!j.is_object()) {
            error(rel, "$", "expected an object with \"type\", found " + detail::jsonKind(j));
            continue;
        }
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) {
            error(rel, "$.type", "missing \"type\" (a record type name)");
            continue;
        }
        const std::string typeName = t->get<std::string>();
        const TypeInfo* type = Registry::get().find(typeName);
        if (!type || type->kind != TypeKind::Record || !type->makeRecord || typeName == "Record") {
            error(rel, "$.type", "unknown record type \"" + typeName + "\"" + suggestion(typeName, creatableTypes(TypeKind::Record)));
            continue;
        }
        std::unique_ptr<Record> r = type->makeRecord();
        // The id comes from the file's path below records/, not from its content.
        r->id = f.id;
        Record* raw = r.get();
        pack_.records_[f.id] = std::move(r);
        pending.push_back({raw, std::move(j), pack_.pathOf(rel)});
    }
    // Second pass: the fields, references resolved against the whole pack.
    PackContext ctx(pack_);
    // No roots are set, so a record field that names a scene object finds none.
    ctx.errors = &errors_;
    for (const Pending& p : pending) {
        // The context is shared by all records, so the file name must be changed for each one
        // before its errors are recorded.
        ctx.file = p.file;
        // "type" was used in the first pass, so it is not treated as a field here.
        readFields(p.record->typeInfo(), static_cast<void*>(p.record), p.json, ctx, "$", p.record->typeInfo().name,
                   {"type", "$schema"});
    }
}

// ---- ContentPack ----

ContentPack::~ContentPack() = default;

// Returns null only when the folder is missing or the build list is unusable. Otherwise the pack
// comes back even with errors added, and the caller must look at the list to decide whether to use
// it.
std::unique_ptr<ContentPack> ContentPack::load(const std::string& dir, std::vector<ContentError>& errors) {
    std::unique_ptr<ContentPack> pack(new ContentPack());
    pack->dir_ = dir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back({dir, "", "no content pack folder here"});
        return nullptr;
    }
    PackLoader loader(*pack, errors);
    if (!loader.readBuildList()) return nullptr;
    loader.readSettings();
    loader.scanPictures();
    loader.scanClips();
    loader.scanFonts();
    loader.parseDocuments();
    loader.readRecords();
    return pack;
}

std::string ContentPack::pathOf(const std::string& relative) const {
    return (fs::path(dir_) / relative).lexically_normal().generic_string();
}

bool ContentPack::isKnownTag(const std::string& tag) const {
    // The two built-in tags need no listing.
    if (tag == "Untagged" || tag == "MainCamera" || !haveTags_) return true;
    return std::find(settings_.tags.begin(), settings_.tags.end(), tag) != settings_.tags.end();
}

const SceneEntry* ContentPack::sceneAt(int buildIndex) const {
    // Searched and not subscripted, because build indexes may have gaps and come in any order. An
    // index that is not in use, such as -1, gives null.
    for (const auto& s : buildList_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

const SceneEntry* ContentPack::sceneNamed(const std::string& name) const {
    for (const auto& s : buildList_)
        if (s.name == name) return &s;
    return nullptr;
}

// Takes each document that does not lie under resources/, so scene files that only the build list
// names are included. Malformed files are listed too.
std::vector<std::string> ContentPack::sceneFiles() const {
    std::vector<std::string> out;
    for (const auto& [rel, doc] : documents_)
        if (rel.rfind("resources/", 0) != 0) out.push_back(rel);
    return out;
}

namespace {
template <class M>
auto lookup(const M& m, const std::string& id) -> decltype(m.begin()->second.get()) {
    // The pack keeps ownership, so the pointer handed out must not be deleted or used after the
    // pack is gone. An unknown id gives null.
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.get();
}
}  // namespace

const Sprite* ContentPack::sprite(const std::string& id) const { return lookup(sprites_, id); }
const AudioClip* ContentPack::clip(const std::string& id) const { return lookup(clips_, id); }
const Font* ContentPack::font(const std::string& id) const { return lookup(fonts_, id); }
// Null both when the settings name no font and when the named font was not found.
const Font* ContentPack::defaultFont() const { return settings_.defaultFont.empty() ? nullptr : font(settings_.defaultFont); }
const Record* ContentPack::record(const std::string& id) const { return lookup(records_, id); }

std::vector<std::string> ContentPack::recordIds() const {
    std::vector<std::string> out;
    for (const auto& [id, r] : records_) out.push_back(id);
    return out;
}

std::vector<std::string> ContentPack::resourceIds() const {
    std::vector<std::string> out;
    for (const auto& [id, rel] : resources_) out.push_back(id);
    return out;
}

bool ContentPack::hasResource(const std::string& id) const { return resources_.count(id) != 0; }

// Also returns documents that failed to parse, so callers must test ok before they use json.
const ContentPack::Document* ContentPack::document(const std::string& relative) const { return lookup(documents_, relative); }

namespace {
// Builds asleep; restores the engine's staging state afterwards.
class StagingScope {
public:
    // Only the outermost scope switches staging on and off. If the engine is already staging, both
    // ends do nothing, and the outer work is not cut short.
    explicit StagingScope(Engine& e) : e_(e), was_(e.staging()) {
        if (!was_) e_.beginStaging();
    }
    ~StagingScope() {
        // Being in the destructor, this also runs when building throws.
        if (!was_) e_.endStaging();
    }

private:
    Engine& e_;
    bool was_;
};
}  // namespace

bool ContentPack::stageScene(Engine& engine, const std::string& file, std::vector<GameObject*>& roots,
                             std::vector<ContentError>& errors) const {
    roots.clear();
    // The same normalising as in readBuildList, so that the text matches the key the document was
    // stored under.
    const std::string rel = fs::path(file).lexically_normal().generic_string();
    const Document* doc = document(rel);
    if (!doc) {
        errors.push_back({pathOf(rel), "", "missing file"});
        return false;
    }
    if (!doc->ok) {
        errors.push_back(doc->parseError);
        return false;
    }
    // The list may already hold errors from earlier calls; only those added from here on decide
    // about this scene.
    const std::size_t before = errors.size();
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
            ctx.error(member("$", it.key()), "unknown member \"" + it.key() + "\" of a scene" + suggestion(it.key(), {"objects"}));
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
        // Staging lasts until the end of this block, so it is over before the outcome is judged
        // and objects are discarded.
        StagingScope staging(engine);
        std::vector<std::string> prefabStack;
        DocumentBuilder builder(*this, engine, *doc, errors, prefabStack);
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (GameObject* o = builder.build((*objects)[i], nullptr, index("$.objects", i))) {
                // Handed over before finish(), so that components in one root can name objects in
                // another.
                builder.addRoot(o);
                roots.push_back(o);
            }
        builder.finish();
    }
    // A failed scene leaves nothing behind: its objects are discarded and roots comes back empty.
    if (anyBlocking(errors, before)) {
        engine.discardRoots(roots);
        roots.clear();
        return false;
    }
    return true;
}

// Returns a root without a parent, still asleep, which the caller must place or discard. Null
// means that nothing was left in the engine.
GameObject* ContentPack::stageResource(Engine& engine, const std::string& id, std::vector<ContentError>& errors) const {
    auto it = resources_.find(id);
    if (it == resources_.end()) {
        errors.push_back({pathOf("resources/" + id + ".json"), "", "missing file (no resource \"" + id + "\")"});
        return nullptr;
    }
    const Document* doc = document(it->second);
    if (!doc || !doc->ok) {
        if (doc) errors.push_back(doc->parseError);
        return nullptr;
    }
    const std::size_t before = errors.size();
    GameObject* root = nullptr;
    {
        StagingScope staging(engine);
        // Starts with this resource's own id, so a prefab that leads back to it is caught the
        // first time it appears.
        std::vector<std::string> prefabStack{id};
        DocumentBuilder builder(*this, engine, *doc, errors, prefabStack);
        root = builder.build(doc->json, nullptr, "$");
        if (root) builder.addRoot(root);
        builder.finish();
    }
    if (anyBlocking(errors, before)) {
        if (root) engine.discardRoots({root});
        return nullptr;
    }
    return root;
}

GameObject* ContentPack::instantiate(Engine& engine, const std::string& id, Transform* parent,
                                     std::vector<ContentError>& errors) const {
    // The resource is built asleep, then copied by the engine, which places and wakes the copy the way
    // it does any instantiated object (under an inactive parent it sleeps until shown).
    Ref<GameObject> original = stageResource(engine, id, errors);
    // stageResource has already put the reason into errors.
    if (!original) return nullptr;
    GameObject& copy = engine.instantiate(*original, parent);
    // Checked again because waking the copy can run component code, which may have removed the
    // original in the meantime.
    if (original) engine.discardRoots({original.get()});
    return &copy;
}

// For callers without an error list: the errors go to the log, and null still tells of failure.
GameObject* ContentPack::instantiate(Engine& engine, const std::string& id, Transform* parent) const {
    std::vector<ContentError> errors;
    GameObject* o = instantiate(engine, id, parent, errors);
    for (const auto& e : errors) log::error(e.str());
    return o;
}

// ---- picture headers ----

namespace detail {

bool readPictureSize(const std::string& path, int& width, int& height, std::string& error) {
    // Cleared first, so a failed read leaves a size of 0 x 0.
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    // 24 bytes reach exactly to the end of a PNG's size: an 8-byte signature, a 4-byte length, the
    // 4-byte chunk name, then width and height with 4 bytes each.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = in.gcount();
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::equal(kPng, kPng + 8, head)) {
        if (got < 24 || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
            error = "bad PNG header: no IHDR chunk";
            return false;
        }
        const std::uint32_t w = be32(head + 16), h = be32(head + 20);
        // The upper bound keeps the conversion to int below in range.
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
            error = "bad PNG header: size " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Walk the segments up to the first start-of-frame marker.
        in.clear();
        // A file of under 24 bytes has put the stream into a failed state, which is cleared before
        // the walk starts after the two-byte start marker.
        in.seekg(2);
        // The count puts a ceiling on the number of segments looked at in a damaged file.
        for (int guard = 0; guard < 100000; ++guard) {
            int c = in.get();
            // Each segment must open with 0xFF. Any number of further 0xFF bytes may follow as
            // padding, and the first other byte is the marker.
            if (c != 0xFF) break;
            while (c == 0xFF) c = in.get();
            if (c == EOF) break;
            const int marker = c;
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
            if (marker == 0xD9 || marker == 0xDA) break;                          // end, or image data
            unsigned char len[2];
            if (!in.read(reinterpret_cast<char*>(len), 2)) break;
            // The length is big-endian and counts its own two bytes, so a value below 2 cannot be
            // right.
            const int length = (len[0] << 8) | len[1];
            if (length < 2) break;
            // Within this range C4, C8 and CC are not frame headers, and their bytes must not be
            // read as a size.
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                unsigned char f[5];
                // Two bytes of length, one of sample precision, then height and width with two
                // each make 7.
                if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) break;
                // Height comes before width: the bytes 0x04 0x38 give 4 * 256 + 56 = 1080.
                height = (f[1] << 8) | f[2];
                width = (f[3] << 8) | f[4];
                if (width == 0 || height == 0) {
                    error = "bad JPEG header: size " + std::to_string(width) + " x " + std::to_string(height);
                    width = height = 0;
                    return false;
                }
                return true;
            }
            // Two bytes of the length are already read, so a segment of 16 has 14 left to skip.
            in.seekg(length - 2, std::ios::cur);
            if (!in) break;
        }
        // Each break in the walk ends up here, whether the file was cut short or reached its image
        // data without a frame header.
        error = "bad JPEG header: no frame size before the image data";
        return false;
    }
    error = "not a PNG or JPEG file (its header matches neither)";
    return false;
}

}  // namespace detail

}  // namespace dalawa::rt
