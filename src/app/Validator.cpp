#include "app/Validator.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SceneCatalogue.h"
#include "core/ScriptableFlow.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/detail/Staging.h"
#include "shell/ContentSlots.h"
#include "shell/SceneNeeds.h"

namespace dalawa::app {

namespace {

// A lesson plays its scenes by name: each must be in the build list, and there must be one.
void checkLessons(const rt::ContentPack& pack, std::vector<rt::ContentError>& found) {
    for (const std::string& id : pack.recordIds()) {
        const auto* flow = pack.record<ScriptableFlow>(id);
        if (!flow) continue;
        const std::string file = pack.pathOf("records/" + id + ".json");
        const auto& scenes = flow->nameOfScenesInFlow;
        if (scenes.empty()) rt::addError(found, {file, "$.nameOfScenesInFlow", "a lesson with no scenes never starts"});
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (!pack.sceneNamed(scenes[i]))
                rt::addError(found, {file, "$.nameOfScenesInFlow[" + std::to_string(i) + "]",
                                     "no scene \"" + rt::utf8::shorten(scenes[i]) +
                                         "\" in the build list (the lesson cannot load it)"});
    }
}

// The first scene makes the three managers from these resources; one without its component
// leaves the app without that manager for the whole run.
template <class Manager>
void checkManager(const rt::ContentPack& pack, const std::string& id, const rt::GameObject& root,
                  std::vector<rt::ContentError>& found) {
    if (root.getComponentInChildren<Manager>(true)) return;
    const std::string type = rt::typeOf<Manager>().name;
    rt::addError(found, {pack.pathOf("resources/" + id + ".json"), "$.components",
                         "the manager resource \"" + id + "\" has no " + type + " component"});
}

void checkResource(const rt::ContentPack& pack, const std::string& id, const rt::GameObject& root,
                   std::vector<rt::ContentError>& found) {
    if (id == "Prefabs/Managers/GameManager") checkManager<GameManager>(pack, id, root, found);
    else if (id == "Prefabs/Managers/AudioManager") checkManager<AudioManager>(pack, id, root, found);
    else if (id == "Prefabs/Managers/LoadingManager") checkManager<LoadingManager>(pack, id, root, found);
}

// The tags of every object of a staged scene, and its components that look for tagged objects.
void collectTags(rt::GameObject& o, std::set<std::string>& tags,
                 std::vector<std::pair<const rt::Component*, const NeedsTaggedObjects*>>& needs) {
    tags.insert(o.tag());
    for (const auto& c : o.components())
        if (const auto* n = dynamic_cast<const NeedsTaggedObjects*>(c.get())) needs.emplace_back(c.get(), n);
    for (rt::Transform* t : o.transform().children()) collectTags(t->gameObject(), tags, needs);
}

// A controller that finds the end or feedback panel by tag when it runs needs it in its scene.
void checkTaggedObjects(const rt::ContentPack& pack, const std::string& file, const std::vector<rt::GameObject*>& roots,
                        std::vector<rt::ContentError>& found) {
    std::set<std::string> tags;
    std::vector<std::pair<const rt::Component*, const NeedsTaggedObjects*>> needs;
    for (rt::GameObject* r : roots) collectTags(*r, tags, needs);
    if (needs.empty()) return;
    std::vector<std::string> names;
    for (const rt::SceneEntry& e : pack.buildList())
        if (e.file == file) names.push_back(e.name);
    for (const auto& [component, need] : needs)
        for (const std::string& tag : need->tagsNeeded(names))
            if (!tags.count(tag))
                rt::addError(found, {pack.pathOf(file), "$",
                                     component->typeName() + " on " + component->gameObject().path() +
                                         " looks for an object tagged \"" + tag +
                                         "\" when it runs; the scene has none (the activity frame holds it)",
                                     false});
}

// A controller with a slot table in a staged scene, and the rows it chooses by.
struct SlotOwner {
    std::string what;  // "StepByStepScene on GameController"
    std::vector<SlotRowView> rows;
};

void collectSlotOwners(rt::GameObject& o, std::vector<SlotOwner>& out) {
    for (const auto& c : o.components())
        if (const SlotTable* table = slotTableOf(c->typeName()))
            out.push_back({c->typeName() + " on " + o.path(), table->rowsOf(*c)});
    for (rt::Transform* t : o.transform().children()) collectSlotOwners(t->gameObject(), out);
}

// The rows a scene adds must name a lesson of the pack; a lesson that plays a scene whose controller
// has no row for it gets the fallback slot (or none), which is rarely what its author meant.
void checkSlotRows(const rt::ContentPack& pack, const std::map<std::string, std::vector<SlotOwner>>& owners,
                   std::vector<rt::ContentError>& found) {
    std::set<std::pair<Track, int>> lessons;
    for (const std::string& id : pack.recordIds())
        if (const auto* flow = pack.record<ScriptableFlow>(id))
            lessons.insert({flow->isFAP ? Track::FAP : Track::CSP, flow->gameFlowIndex});
    for (const auto& [file, list] : owners)
        for (const SlotOwner& owner : list)
            for (const SlotRowView& r : owner.rows)
                if (r.sceneRow >= 0 && !lessons.count({r.track, r.lesson}))
                    rt::addError(found, {pack.pathOf(file), "$",
                                         owner.what + ": slot row " + std::to_string(r.sceneRow) + " (" +
                                             describeSlotRow(r) + ") names a lesson that no lesson record of the pack has",
                                         false});
    const std::vector<std::string> repeatable = SceneCatalogue::of(&pack).repeatableScenes();
    for (const std::string& id : pack.recordIds()) {
        const auto* flow = pack.record<ScriptableFlow>(id);
        if (!flow) continue;
        const Track track = flow->isFAP ? Track::FAP : Track::CSP;
        const auto& scenes = flow->nameOfScenesInFlow;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const rt::SceneEntry* entry = pack.sceneNamed(scenes[i]);
            if (!entry) continue;
            auto it = owners.find(entry->file);
            if (it == owners.end()) continue;
            // A repeatable scene's visit count is how often the lesson played it before.
            int visit = 0;
            if (std::find(repeatable.begin(), repeatable.end(), scenes[i]) != repeatable.end())
                visit = static_cast<int>(std::count(scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(i), scenes[i]));
            for (const SlotOwner& owner : it->second) {
                const int row = chooseSlotRow(owner.rows, track, flow->gameFlowIndex, visit);
                if (row >= 0 && owner.rows[static_cast<std::size_t>(row)].lesson != kOtherLesson) continue;
                rt::ContentError w{pack.pathOf("records/" + id + ".json"), "$.nameOfScenesInFlow[" + std::to_string(i) + "]",
                                   "the lesson plays \"" + scenes[i] + "\" (visit " + std::to_string(visit) + "), where " +
                                       owner.what + " has no slot row for it: " +
                                       (row >= 0 ? "the fallback slot " + owner.rows[static_cast<std::size_t>(row)].slot + " plays"
                                                 : "no slot plays"),
                                   false};
                w.warning = true;
                rt::addError(found, std::move(w));
            }
        }
    }
}

}  // namespace

std::vector<rt::ContentError> validatePack(const std::string& dir) {
    std::vector<rt::ContentError> found;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(dir, found);
    if (pack) {
        rt::Engine engine;  // private: the objects built here never meet the running app
        engine.setContent(pack.get());
        std::map<std::string, std::vector<SlotOwner>> slotOwners;  // by scene file
        // The scene files hold those of the build list (a missing one was reported with the list) and
        // the ones no list names yet.
        for (const std::string& file : pack->sceneFiles()) {
            std::vector<rt::GameObject*> roots;
            if (rt::detail::Staging::stageScene(*pack, engine, file, roots, found)) {
                checkTaggedObjects(*pack, file, roots, found);
                for (rt::GameObject* r : roots) collectSlotOwners(*r, slotOwners[file]);
                rt::detail::Staging::discardRoots(engine, roots);
            }
        }
        for (const std::string& id : pack->resourceIds())
            if (rt::GameObject* o = rt::detail::Staging::stageResource(*pack, engine, id, found)) {
                checkResource(*pack, id, *o, found);
                rt::detail::Staging::discardRoots(engine, {o});
            }
        checkLessons(*pack, found);
        SceneCatalogue::of(pack.get(), &found);  // reports the build list's catalogue entries that cannot be read
        checkSlotRows(*pack, slotOwners, found);
    }
    // A broken resource is met again by every scene that uses it: keep each problem once.
    std::vector<rt::ContentError> out;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : found)
        if (seen.insert({e.file, e.path, e.message}).second) out.push_back(std::move(e));
    return out;
}

int runValidate(const std::string& dir, std::ostream& out) {
    const std::vector<rt::ContentError> found = validatePack(dir);
    std::size_t errors = 0, warnings = 0;
    for (const auto& e : found) {
        out << e.str() << '\n';
        ++(e.warning ? warnings : errors);
    }
    const std::string warned =
        warnings == 0 ? "" : " (" + std::to_string(warnings) + (warnings == 1 ? " warning)" : " warnings)");
    if (errors == 0) {
        out << dir << ": no errors" << warned << '\n';
        return 0;
    }
    out << errors << (errors == 1 ? " error in " : " errors in ") << dir << warned << '\n';
    return 1;
}

}  // namespace dalawa::app
