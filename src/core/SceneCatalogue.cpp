/*
 * Builds a lookup from scene name to scene facts out of two layers of JSON: the embedded defaults,
 * parsed once on first use, and a copy of them overlaid with a pack's build list. Both layers go
 * through readCatalogueFacts, which writes only the members it could read, so a missing or
 * malformed one leaves the value beneath in place. A bad entry is reported with its JSON path and
 * reading goes on with the next. The lookups walk the entries in order and fall back to -1, false
 * or an empty string for a scene without facts.
 */
#include "core/SceneCatalogue.h"

#include <climits>

#include "core/SceneCatalogueData.h"
#include "platform/Log.h"

namespace dalawa {

namespace {

constexpr const char* kBuiltInCatalogueFile = "src/core/SceneCatalogue.json";

// Reads an integer member of a catalogue entry into out; a wrong kind is an error at its place.
bool readCatalogueInt(const rt::Json& j, const char* name, int low, int& out, const std::string& file,
                      const std::string& at, std::vector<rt::ContentError>* errors) {
    // A missing member and a bad one both return false, but only the bad one adds an error; out
    // keeps its value either way.
    auto x = j.find(name);
    if (x == j.end()) return false;
    // Compared as long long before narrowing, so 3000000000 is reported instead of wrapping to a
    // negative int.
    if (!x->is_number_integer() || x->get<long long>() < low || x->get<long long>() > INT_MAX) {
        if (errors)
            errors->push_back({file, at + "." + name, "expected a whole number of at least " + std::to_string(low) +
                                                          ", found " + x->dump()});
        return false;
    }
    out = static_cast<int>(x->get<long long>());
    return true;
}

// Reads [first, last] into the two, when x is such a pair of whole numbers, first <= last.
bool readCatalogueRange(const rt::Json& x, int& first, int& last) {
    // The outputs are written only after every check has passed. [5, 5] is accepted; [628, 601],
    // [-1, 4] and [1, 2, 3] are refused.
    if (!x.is_array() || x.size() != 2 || !x[0].is_number_integer() || !x[1].is_number_integer()) return false;
    const long long a = x[0].get<long long>(), b = x[1].get<long long>();
    if (a < 0 || a > b || b > INT_MAX) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// The facts of one entry, a build-list entry's "catalogue" member or a built-in entry (which names
// its scene too), over those f holds already. Each problem is added to errors, when given.
void readCatalogueFacts(const rt::Json& j, SceneFacts& f, const std::string& file, const std::string& at,
                        std::vector<rt::ContentError>* errors, bool named) {
    // An unknown member is reported but does not stop the known ones from being read.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "instruction" && k != "repeatable" && k != "home" && k != "lessons" && !(named && k == "name") && errors)
            errors->push_back({file, at + "." + k, "unknown member \"" + k + "\" (instruction, repeatable, home, lessons)"});
    }
    // -1 is allowed here so that an overlaying entry can take away a built-in instruction or home.
    readCatalogueInt(j, "instruction", -1, f.instruction, file, at, errors);
    readCatalogueInt(j, "home", -1, f.home, file, at, errors);
    if (auto x = j.find("repeatable"); x != j.end()) {
        if (x->is_boolean()) f.repeatable = x->get<bool>();
        else if (errors) errors->push_back({file, at + ".repeatable", "expected true or false, found " + x->dump()});
    }
    // The range is read before errors is tested: the other way round, a call without an error list
    // would skip the read.
    if (auto x = j.find("lessons"); x != j.end() && !readCatalogueRange(*x, f.firstLesson, f.lastLesson) && errors)
        errors->push_back({file, at + ".lessons", "expected the first and last lesson it shows, [601, 628], found " + x->dump()});
}

}  // namespace

SceneCatalogue SceneCatalogue::readBuiltIn(std::vector<rt::ContentError>& problems) {
    SceneCatalogue c;
    const std::string file = kBuiltInCatalogueFile;
    // With exceptions off, text that does not parse gives a discarded value, which the object test
    // below catches.
    const rt::Json j = rt::Json::parse(detail::kSceneCatalogueJson, nullptr, false);
    if (!j.is_object()) {
        problems.push_back({file, "$", "not a JSON object"});
        return c;
    }
    const auto scenes = j.find("scenes");
    // Reported once here; the loop repeats the test in its condition, so it then runs zero times
    // and "homes" is still read.
    if (scenes == j.end() || !scenes->is_array()) problems.push_back({file, "$.scenes", "expected a list of entries"});
    for (std::size_t i = 0; scenes != j.end() && scenes->is_array() && i < scenes->size(); ++i) {
        const rt::Json& e = (*scenes)[i];
        const std::string at = "$.scenes[" + std::to_string(i) + "]";
        const auto name = e.is_object() ? e.find("name") : e.end();
        if (!e.is_object() || name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            problems.push_back({file, at, "expected an entry that names its scene (\"name\")"});
            continue;
        }
        // entry() returns the existing facts for a name seen before, so a repeated scene merges
        // into one entry and its later members win.
        readCatalogueFacts(e, c.entry(name->get<std::string>()), file, at, &problems, true);
    }
    const auto homes = j.find("homes");
    if (homes == j.end() || !homes->is_array()) problems.push_back({file, "$.homes", "expected a list of ranges"});
    for (std::size_t i = 0; homes != j.end() && homes->is_array() && i < homes->size(); ++i) {
        const rt::Json& h = (*homes)[i];
        HomeRange r{};
        const auto indices = h.is_object() ? h.find("buildIndices") : h.end();
        // The chain stops at the first failure, so home is read only after a good range. A missing
        // home gives one problem, a home of the wrong kind two: its own and the one for the whole
        // entry.
        if (indices == h.end() || !readCatalogueRange(*indices, r.first, r.last) ||
            !readCatalogueInt(h, "home", 0, r.home, file, "$.homes[" + std::to_string(i) + "]", &problems)) {
            problems.push_back({file, "$.homes[" + std::to_string(i) + "]",
                                "expected {\"buildIndices\": [first, last], \"home\": build index}"});
            continue;
        }
        c.homes_.push_back(r);
    }
    for (const rt::ContentError& p : problems)
        rt::log::error("The built-in scene catalogue (" + p.file + ") at " + p.path + ": " + p.message);
    return c;
}

namespace {
std::vector<rt::ContentError>& builtInCatalogueProblems() {
    static std::vector<rt::ContentError> problems;
    return problems;
}
}  // namespace

const SceneCatalogue& SceneCatalogue::builtIn() {
    // Initialised once, even when several threads ask at the same time, so the problem list is
    // filled a single time too.
    static const SceneCatalogue c = readBuiltIn(builtInCatalogueProblems());
    return c;
}

const std::vector<rt::ContentError>& SceneCatalogue::builtInProblems() {
    // The problem list is filled as a side effect of building the catalogue, so that has to happen
    // first.
    builtIn();
    return builtInCatalogueProblems();
}

// Finds or appends. The reference lasts only until the next append, which may move the vector's
// storage, so use it up before calling this again.
SceneFacts& SceneCatalogue::entry(const std::string& scene) {
    for (auto& [name, facts] : entries_)
        if (name == scene) return facts;
    entries_.emplace_back(scene, SceneFacts{});
    return entries_.back().second;
}

SceneCatalogue SceneCatalogue::of(const rt::ContentPack* pack, std::vector<rt::ContentError>* errors) {
    // A copy, so a pack's changes do not reach the shared built-in catalogue.
    SceneCatalogue c = builtIn();
    if (!pack) return c;
    const std::string file = pack->pathOf("build.json");
    const auto& list = pack->buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const rt::Json& j = list[i].catalogue;
        if (!j.is_object()) continue;
        const std::string at = "$.scenes[" + std::to_string(list[i].position) + "].catalogue";
        readCatalogueFacts(j, c.entry(list[i].name), file, at, errors, false);
    }
    return c;
}

const SceneFacts* SceneCatalogue::find(const std::string& scene) const {
    for (const auto& [name, facts] : entries_)
        if (name == scene) return &facts;
    return nullptr;
}

int SceneCatalogue::instructionPosition(const std::string& scene) const {
    const SceneFacts* f = find(scene);
    return f ? f->instruction : -1;
}

bool SceneCatalogue::repeatable(const std::string& scene) const {
    const SceneFacts* f = find(scene);
    return f && f->repeatable;
}

std::vector<std::string> SceneCatalogue::repeatableScenes() const {
    std::vector<std::string> out;
    for (const auto& [name, facts] : entries_)
        if (facts.repeatable) out.push_back(name);
    return out;
}

int SceneCatalogue::homeScreen(const std::string& scene, int buildIndex) const {
    // A home of 0 is a real build index; -1 falls through to the ranges. With 4 to 22 leading to
    // 2, an unnamed scene at index 10 gives 2. Where ranges overlap, the first one listed wins.
    if (const SceneFacts* f = find(scene); f && f->home >= 0) return f->home;
    for (const HomeRange& r : homes_)
        if (buildIndex >= r.first && buildIndex <= r.last) return r.home;
    return -1;
}

std::string SceneCatalogue::subSelectionFor(int lesson) const {
    // Both ends count: [601, 628] holds 601 and 628. The default of 0 to -1 holds no lesson, and
    // of two overlapping entries the one named first wins.
    for (const auto& [name, facts] : entries_)
        if (facts.lastLesson >= facts.firstLesson && lesson >= facts.firstLesson && lesson <= facts.lastLesson)
            return name;
    return {};
}

}  // namespace dalawa
