#include "app/Validator.h"

#include <set>
#include <tuple>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/ScriptableFlow.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/detail/Staging.h"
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

}  // namespace

std::vector<rt::ContentError> validatePack(const std::string& dir) {
    std::vector<rt::ContentError> found;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(dir, found, rt::ContentPack::Parsing::AtLoad);
    if (pack) {
        rt::Engine engine;  // private: the objects built here never meet the running app
        engine.setContent(pack.get());
        // The scene files hold those of the build list (a missing one was reported with the list) and
        // the ones no list names yet.
        for (const std::string& file : pack->sceneFiles()) {
            std::vector<rt::GameObject*> roots;
            if (rt::detail::Staging::stageScene(*pack, engine, file, roots, found)) {
                checkTaggedObjects(*pack, file, roots, found);
                rt::detail::Staging::discardRoots(engine, roots);
            }
        }
        for (const std::string& id : pack->resourceIds())
            if (rt::GameObject* o = rt::detail::Staging::stageResource(*pack, engine, id, found)) {
                checkResource(*pack, id, *o, found);
                rt::detail::Staging::discardRoots(engine, {o});
            }
        checkLessons(*pack, found);
    }
    // A broken resource is met again by every scene that uses it: keep each problem once.
    std::vector<rt::ContentError> out;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : found)
        if (seen.insert({e.file, e.path, e.message}).second) out.push_back(std::move(e));
    return out;
}

int runValidate(const std::string& dir, std::ostream& out) {
    const std::vector<rt::ContentError> errors = validatePack(dir);
    for (const auto& e : errors) out << e.str() << '\n';
    if (errors.empty()) {
        out << dir << ": no errors\n";
        return 0;
    }
    out << errors.size() << (errors.size() == 1 ? " error in " : " errors in ") << dir << '\n';
    return 1;
}

}  // namespace dalawa::app
