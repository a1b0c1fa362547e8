// Content packs: a folder of data that the app runs on.
//
//   build.json        the build list: {"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]}
//   settings.json     {"fixedDeltaTime": 0.02, "tags": ["GameManager", ...], "defaultFont": "andika"}
//   scenes/*.json     {"objects": [OBJECT, ...]}
//   resources/**.json one OBJECT each (prefabs); id "Prefabs/Managers/GameManager"
//   records/**.json   one record each: {"type": "ScriptableFlow", ...fields}; id "flows/FAP1"
//   pictures/**.png|jpg|jpeg, clips/**.wav|ogg, fonts/**.ttf|otf; id = the path below the folder,
//                     without its extension
//
// OBJECT = {"name", "tag", "active", "rect" | "transform", "components": [{"type": ..., fields}],
//           "children": [OBJECT], "prefab": resource id}
// docs/content-format.md describes each file for content authors.
//
// Every problem is reported as a ContentError naming the file, the JSON path of the place and what
// is wrong; a content error never crashes: the loader returns an explicit result and the objects
// of a broken scene or resource never wake.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

class Engine;
namespace detail {
class Staging;
}

// One row of the build list.
struct SceneEntry {
    int buildIndex = -1;
    std::string name;
    std::string file;  // relative to the pack folder, "scenes/Start.json"
    // The entry's "catalogue" object, kept as written: what the app knows of the scene (the runtime
    // reads none of it). Null when the entry has none.
    Json catalogue;
    std::size_t position = 0;  // the entry's place in build.json's "scenes", for messages
};

struct ProjectSettings {
    double fixedDeltaTime = 0.02;
    std::vector<std::string> tags;  // besides the built-in "Untagged" and "MainCamera"
    std::string defaultFont;        // font id; empty: the backend's default
};

class ContentPack {
public:
    ~ContentPack();
    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;

    // Reads the pack in dir: build list, settings, pictures, clips, fonts and records, and lists the
    // scene and resource files, each parsed when first built (its problems reported then, by the
    // call that builds it). Each problem is appended to errors. Returns nullptr only when there is
    // no build list to run (no folder, build.json missing or unreadable).
    // With Parsing::AtLoad every file is parsed at once and its syntax errors come with the
    // pack's other errors, in the order of the files (the validator's report).
    // With Parsing::WhenUsed (a run's start) a record file is read, and a clip's length, when it is
    // first asked for; the problems found then are logged instead of appended to errors.
    enum class Parsing { WhenBuilt, AtLoad, WhenUsed };
    static std::unique_ptr<ContentPack> load(const std::string& dir, std::vector<ContentError>& errors,
                                             Parsing parsing = Parsing::WhenBuilt);

    const std::string& dir() const { return dir_; }
    // The file as errors and backends name it: the pack folder joined with the relative path.
    std::string pathOf(const std::string& relative) const;

    const ProjectSettings& settings() const { return settings_; }
    // True for "Untagged", "MainCamera" and the tags of the settings.
    bool isKnownTag(const std::string& tag) const;

    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    const SceneEntry* sceneAt(int buildIndex) const;
    const SceneEntry* sceneNamed(const std::string& name) const;
    // Every scene file of the pack (scenes/**.json and the files of the build list), relative, sorted.
    std::vector<std::string> sceneFiles() const;

    // Resources of the pack by id; nullptr when there is none.
    const Sprite* sprite(const std::string& id) const;
    const AudioClip* clip(const std::string& id) const;
    const Font* font(const std::string& id) const;
    const Font* defaultFont() const;
    const Record* record(const std::string& id) const;
    template <class T>
    const T* record(const std::string& id) const {
        return dynamic_cast<const T*>(record(id));
    }
    // Every record's id; with Parsing::WhenUsed this reads every record not read yet.
    std::vector<std::string> recordIds() const;
    // How many record files are still to be read (Parsing::WhenUsed: none is read before it is asked for).
    std::size_t unreadRecords() const { return unreadRecords_.size(); }
    std::vector<std::string> resourceIds() const;  // prefabs, sorted
    bool hasResource(const std::string& id) const;

    // A live copy of a resource under parent (or as a root of the active scene), woken like a new
    // object. Each error is logged; nullptr on any error.
    GameObject* instantiate(Engine& engine, const std::string& id, Transform* parent = nullptr) const;
    // The same, with the errors collected instead of logged.
    GameObject* instantiate(Engine& engine, const std::string& id, Transform* parent,
                            std::vector<ContentError>& errors) const;

    struct Document;  // a parsed scene or resource file

private:
    ContentPack() = default;
    friend class PackLoader;
    friend class DocumentBuilder;
    friend class detail::Staging;  // platform/detail/Staging.h

    // The document of a scene or resource file, parsed on first use; nullptr when there is none.
    const Document* document(const std::string& relative) const;
    // Lets a scene's parsed document go once the scene is built (resources stay: they are copied again).
    void releaseDocument(const std::string& relative) const;
    bool stageScene(Engine& engine, const std::string& file, std::vector<GameObject*>& roots,
                    std::vector<ContentError>& errors) const;
    GameObject* stageResource(Engine& engine, const std::string& id, std::vector<ContentError>& errors) const;

    std::string dir_;
    ProjectSettings settings_;
    bool haveTags_ = false;  // false when settings.json is unusable: tags are then not checked
    std::vector<SceneEntry> buildList_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    mutable std::map<std::string, std::unique_ptr<Record>> records_;
    // Record files not read yet, by id: {relative path, file}.
    mutable std::map<std::string, std::pair<std::string, std::string>> unreadRecords_;
    std::map<std::string, std::unique_ptr<Document>> documents_;  // by relative path
    std::map<std::string, std::string> resources_;                // id -> relative path
};

// Whether content may create this registered type: components other than the base and the two
// transforms (an object's "transform" or "rect" makes those), records other than the base.
bool creatableByContent(const TypeInfo& t);
// The transform fields that content may not set: "enabled" always, and "position" on a rect,
// which its anchors place.
std::vector<std::string> refusedTransformFields(bool rect);

}  // namespace dalawa::rt
