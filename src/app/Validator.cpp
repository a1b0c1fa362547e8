#include "app/Validator.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/SpokenTexts.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SceneCatalogue.h"
#include "core/ScriptableFlow.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/detail/Staging.h"
#include "shell/HoldToHear.h"
#include "shell/SceneNeeds.h"
#include "shell/SlotTables.h"

namespace dalawa::app {

namespace {

// A controller with a slot table in a staged scene, and the rows it chooses by (its scene's too).
struct SlotController {
    std::string type;
    std::string path;  // of its object
    std::vector<SlotRowView> rows;
};
// The controllers with a slot table that each scene file holds.
using SlotControllers = std::map<std::string, std::vector<SlotController>>;

void collectSlotControllers(const rt::GameObject& o, std::vector<SlotController>& out) {
    for (const auto& c : o.components())
        if (const SlotTable* table = slotTableOf(c->typeName())) out.push_back({c->typeName(), o.path(), table->rowsOf(*c)});
    for (rt::Transform* t : o.transform().children()) collectSlotControllers(t->gameObject(), out);
}

// The rows a scene adds name lessons of the pack: a row for a lesson no lesson record has is a slip.
void checkSceneRows(const rt::ContentPack& pack, const SlotControllers& controllers, std::vector<rt::ContentError>& found) {
    std::set<std::pair<Track, int>> lessons;
    for (const std::string& id : pack.recordIds())
        if (const auto* flow = pack.record<ScriptableFlow>(id))
            lessons.insert({flow->isFAP ? Track::FAP : Track::CSP, flow->gameFlowIndex});
    for (const auto& [file, list] : controllers)
        for (const SlotController& c : list)
            for (const SlotRowView& r : c.rows)
                if (r.sceneRow >= 0 && !lessons.count({r.track, r.lesson}))
                    rt::addError(found, {pack.pathOf(file), "$",
                                         c.type + " on " + c.path + ": slot row " + std::to_string(r.sceneRow) + " (" +
                                             describeSlotRow(r) + ") names a lesson that no lesson record of the pack has",
                                         false});
}

// A lesson plays its scenes by name: each must be in the build list, and there must be one. A scene
// whose controller's rows name no slot for the lesson (at the visit the lesson reaches it with) plays
// the table's fallback slot, content written for other lessons: reported, so the author gives the
// lesson its own row or another scene.
void checkLessons(const rt::ContentPack& pack, const SlotControllers& controllers, std::vector<rt::ContentError>& found,
                  std::vector<rt::ContentError>& warnings) {
    const SceneCatalogue catalogue = SceneCatalogue::of(&pack);
    for (const std::string& id : pack.recordIds()) {
        const auto* flow = pack.record<ScriptableFlow>(id);
        if (!flow) continue;
        const std::string file = pack.pathOf("records/" + id + ".json");
        const auto& scenes = flow->nameOfScenesInFlow;
        if (scenes.empty()) rt::addError(found, {file, "$.nameOfScenesInFlow", "a lesson with no scenes never starts"});
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const rt::SceneEntry* entry = pack.sceneNamed(scenes[i]);
            const std::string where = "$.nameOfScenesInFlow[" + std::to_string(i) + "]";
            if (!entry) {
                rt::addError(found, {file, where,
                                     "no scene \"" + rt::utf8::shorten(scenes[i]) +
                                         "\" in the build list (the lesson cannot load it)"});
                continue;
            }
            const auto it = controllers.find(entry->file);
            if (it == controllers.end()) continue;
            const Track track = flow->isFAP ? Track::FAP : Track::CSP;
            // A repeatable scene's visit count is how often the lesson played it before.
            const int visit = catalogue.repeatable(scenes[i])
                                  ? static_cast<int>(std::count(scenes.begin(), scenes.begin() + static_cast<std::ptrdiff_t>(i), scenes[i]))
                                  : 0;
            for (const SlotController& c : it->second) {
                const int row = chooseSlotRow(c.rows, track, flow->gameFlowIndex, visit);
                if (row >= 0 && c.rows[static_cast<std::size_t>(row)].lesson != kOtherLesson) continue;
                const std::string plays =
                    row < 0 ? "so it has nothing to play"
                            : "so it plays the fallback slot " + c.rows[static_cast<std::size_t>(row)].slot + ", written for other lessons";
                warnings.push_back({file, where,
                                    "lesson " + std::to_string(flow->gameFlowIndex) + (flow->isFAP ? " (FAP)" : " (CSP)") +
                                        " plays \"" + scenes[i] + "\"" + (visit > 0 ? " (visit " + std::to_string(visit) + ")" : "") +
                                        ", whose " + c.type + " has no content slot for this lesson, " + plays,
                                    false});
            }
        }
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

std::vector<rt::ContentError> validatePack(const std::string& dir, std::vector<rt::ContentError>* warnings) {
    std::vector<rt::ContentError> found, unsure;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(dir, found, rt::ContentPack::Parsing::AtLoad);
    if (pack) {
        rt::Engine engine;  // private: the objects built here never meet the running app
        SlotLanguages slotLanguages;  // which language each record is shown in
        engine.setContent(pack.get());
        // The scene files hold those of the build list (a missing one was reported with the list) and
        // the ones no list names yet.
        SlotControllers controllers;
        for (const std::string& file : pack->sceneFiles()) {
            std::vector<rt::GameObject*> roots;
            if (rt::detail::Staging::stageScene(*pack, engine, file, roots, found)) {
                checkTaggedObjects(*pack, file, roots, found);
                for (rt::GameObject* r : roots) collectSlotControllers(*r, controllers[file]);
                for (const rt::GameObject* r : roots) noteSlotLanguages(*r, slotLanguages);
                rt::detail::Staging::discardRoots(engine, roots);
            }
        }
        for (const std::string& id : pack->resourceIds())
            if (rt::GameObject* o = rt::detail::Staging::stageResource(*pack, engine, id, found)) {
                checkResource(*pack, id, *o, found);
                // The frame that lets a child hold a word to hear it: every such word needs its clip.
                if (const auto* hold = o->getComponentInChildren<HoldToHear>(true))
                    checkSpokenWords(*pack, slotLanguages, hold->spokenWords, pack->pathOf("resources/" + id + ".json"), found);
                rt::detail::Staging::discardRoots(engine, {o});
            }
        checkLessons(*pack, controllers, found, unsure);
        checkSceneRows(*pack, controllers, found);
        SceneCatalogue::of(pack.get(), &found);  // reports the build list's catalogue entries that cannot be read
    }
    // A broken resource is met again by every scene that uses it: keep each problem once.
    std::vector<rt::ContentError> out;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& e : found)
        if (seen.insert({e.file, e.path, e.message}).second) out.push_back(std::move(e));
    if (warnings) *warnings = std::move(unsure);
    return out;
}

int runValidate(const std::string& dir, std::ostream& out) {
    std::vector<rt::ContentError> warnings;
    const std::vector<rt::ContentError> errors = validatePack(dir, &warnings);
    for (const auto& e : errors) out << e.str() << '\n';
    for (const auto& w : warnings) out << "warning: " << w.str() << '\n';
    if (errors.empty()) out << dir << ": no errors\n";
    else out << errors.size() << (errors.size() == 1 ? " error in " : " errors in ") << dir << '\n';
    if (!warnings.empty()) out << warnings.size() << (warnings.size() == 1 ? " warning\n" : " warnings\n");
    return errors.empty() ? 0 : 1;
}

}  // namespace dalawa::app
