// The machinery shared by the content loader's parts: reading files and JSON, listing a folder,
// suggestions for misspelt names, reading registered fields, and the builder of scene and resource
// documents. Only the loader (PackLoader.cpp, DocumentBuilder.cpp, ContentFiles.cpp) includes it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

// Parsed when first asked for (ContentPack::document), not when the pack loads; a scene's is let
// go once the scene is built, and parsed again if it is entered again.
struct ContentPack::Document {
    std::string file;  // as errors name it
    std::filesystem::path full;  // where it is read from
    bool scene = false;
    bool parsed = false;
    bool ok = false;
    ContentError parseError;  // when !ok
    Json json;
};

namespace detail {

namespace fs = std::filesystem;

inline const std::string kLeadsOutside = "a link that leads outside the pack; it is not read";
inline const std::string kNotRegular = "not a regular file";

// Parses a file of the pack in root; on failure the error says what and where (line and column for
// malformed JSON). A file whose real path leaves the pack, or that is not a regular file, is not read.
bool parseJsonFile(const fs::path& root, const fs::path& p, const std::string& shownAs, Json& out,
                   ContentError& error);

std::string lower(std::string s);
// Names longer than this get no suggestion: no name of content is near it, and comparing costs.
inline constexpr std::size_t kMaxSuggestedName = 64;
// " (did you mean \"X\"?)" when one candidate is close to the word, else "".
std::string suggestion(const std::string& word, const std::vector<std::string>& candidates);
// A value from the file in double quotes, cut to a readable length.
inline std::string shown(const std::string& s) { return "\"" + utf8::shorten(s) + "\""; }
inline std::string index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
inline std::string member(const std::string& path, const std::string& key) { return path + "." + utf8::shorten(key); }

// A relative path that stays inside the pack: no root, no "..".
bool isInsidePath(const std::string& rel);
// Files that may sit beside content without being content: notes and licence manifests.
bool isNoteFile(const fs::path& p);

struct FoundFile {
    std::string rel;    // below the folder, with its extension, '/' separated
    std::string id;     // rel without the extension
    std::string ext;    // lower case, with the dot
    fs::path full;
    std::string problem;  // why it is not content (a link leaving the pack, a pipe); else empty
};

// Every file below folder, a folder of the pack in root, sorted by relative path; hidden files are
// skipped, links to folders are not followed. Files that cannot be content come with their problem.
std::vector<FoundFile> listFiles(const fs::path& root, const fs::path& folder);

// The names of the types of this kind that content may create.
std::vector<std::string> creatableTypes(TypeKind kind);
std::vector<std::string> fieldNames(const TypeInfo& t, const std::vector<std::string>& skip = {});

// Reads what content may hold: the references of a pack, and objects by path from the roots of the
// document being built.
class PackContext : public ReadContext {
public:
    explicit PackContext(const ContentPack& pack) : pack_(pack) {}
    const std::vector<GameObject*>* roots = nullptr;

    const Record* findRecord(const std::string& id) const override { return pack_.record(id); }
    const Sprite* findSprite(const std::string& id) const override { return pack_.sprite(id); }
    const AudioClip* findClip(const std::string& id) const override { return pack_.clip(id); }
    const Font* findFont(const std::string& id) const override { return pack_.font(id); }
    bool resolvesReferences() const override { return true; }

    GameObject* findObject(const std::string& path) const override {
        if (!roots) return nullptr;
        const std::size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : *roots) {
            if (r->name() != first || r->isDestroyed()) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

private:
    const ContentPack& pack_;
};

// Reads the members of j into the registered fields of self, except the keys in skip; an unknown or
// forbidden member is an error naming what it is a member of.
void readFields(const TypeInfo& type, void* self, const Json& j, const ReadContext& ctx, const std::string& path,
                const std::string& what, std::initializer_list<const char*> skip,
                const std::vector<std::string>& forbidden = {});

}  // namespace detail

// Builds the objects of one document in two passes: first every object and component (so that object
// paths resolve), then the component fields, then each component's own content checks.
class DocumentBuilder {
public:
    DocumentBuilder(const ContentPack& pack, Engine& engine, const ContentPack::Document& doc,
                    std::vector<ContentError>& errors, std::vector<std::string>& prefabStack)
        : pack_(pack), engine_(engine), ctx_(pack), prefabStack_(prefabStack) {
        ctx_.file = doc.file;
        ctx_.errors = &errors;
        ctx_.roots = &roots_;
    }

    void addRoot(GameObject* o) { roots_.push_back(o); }

    GameObject* build(const Json& j, Transform* parent, const std::string& path, int depth = 0);

    // Reads the fields of every component built, then runs each component's own content checks.
    void finish();

private:
    struct Pending {
        Component* component;  // lives while the document is built: nothing wakes or dies meanwhile
        const Json* json;
        std::string path;
    };

    GameObject* buildPrefab(const Json& id, Transform* parent, const std::string& path, int depth);
    void readTransform(Transform& t, const Json& j, const std::string& path, bool rect);
    void addComponent(GameObject& o, const Json& j, const std::string& path);

    const ContentPack& pack_;
    Engine& engine_;
    detail::PackContext ctx_;
    std::vector<std::string>& prefabStack_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
};

}  // namespace dalawa::rt
