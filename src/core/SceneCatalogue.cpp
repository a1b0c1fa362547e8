#include "core/SceneCatalogue.h"

#include <climits>

namespace dalawa {

namespace {

struct BuiltIn {
    const char* scene;
    int instruction;
    bool repeatable;
};

// The instruction positions and the repeatable scenes; the eleven repeatable ones keep this order.
constexpr BuiltIn kScenes[] = {
    {"OrganizeTheItemsGame", 16, true}, {"OrganizeTheWordsGame", 17, true}, {"ReflectionGame", 6, true},
    {"MCOneImageThreeChoices", 4, true}, {"MCOneImageTwoChoices", 4, true}, {"MCOneQuestionThreeImages", 4, true},
    {"MCQuestionnaireThreeChoices", 4, true}, {"MCQuestionnaireTwoChoices", 4, true}, {"StepByStep", 8, true},
    {"Story", 11, true}, {"MatchingWordsToImageGame", 12, true},
    {"Fap1_DragToFields", 0, false}, {"Csp1_DragToFields", 0, false},
    {"Fap2_DragToFields", 1, false}, {"CSP8_DragToFields", 1, false},
    {"MatchingImageToImageGame", 2, false}, {"Csp1_2_Explore", 2, false},
    {"MemoryGame", 3, false},
    {"MCOneQuestionTwoImage", 4, false},
    {"TouchTheImages", 5, false},
    {"SpinTheWheel", 7, false},
    {"Conversation", 9, false}, {"ConversationGame", 9, false},
    {"SelectTheCorrectImages", 10, false},
    {"Fap4_3_Explore", 12, false},
    {"DragToColumnsGame", 13, false},
    {"SongWithLyrics", 14, false},
    {"DragToBasketGame", 15, false},
    {"FlashingCards", 18, false},
    {"ScrabbleGame", 19, false},
    {"FeelingCheck", 20, false},
    {"FapPlacesToExplore", 21, false}, {"CspPlacesToExplore", 21, false},
    // The simple multiple-choice scenes: one picture with word buttons, and picture buttons.
    {"Fap4_1_Play", 22, false}, {"Csp4_1_Play", 22, false},
    {"Fap4_2_Play", 23, false}, {"Csp4_2_Play", 23, false},
    // The picture cards before a song, and the song sheet after it.
    {"Presentation", 24, false},
    {"SongSheet", 25, false},
};

struct SubScreen {
    const char* scene;
    int first, last;
};
constexpr SubScreen kSubScreens[] = {
    {"FAP6SelectionScreen", 601, 628}, {"FAP7SelectionScreen", 701, 704}, {"FAP30SelectionScreen", 3001, 3005}};

SceneCatalogue makeBuiltIn() {
    SceneCatalogue c = SceneCatalogue::of(nullptr);
    return c;
}

// Reads an integer member of a catalogue entry into out; a wrong kind is an error at its place.
bool readInt(const rt::Json& j, const char* name, int low, int& out, const std::string& file, const std::string& at,
             std::vector<rt::ContentError>* errors) {
    auto x = j.find(name);
    if (x == j.end()) return false;
    if (!x->is_number_integer() || x->get<long long>() < low || x->get<long long>() > INT_MAX) {
        if (errors)
            errors->push_back({file, at + "." + name, "expected a whole number of at least " + std::to_string(low) +
                                                          ", found " + x->dump()});
        return false;
    }
    out = static_cast<int>(x->get<long long>());
    return true;
}

}  // namespace

const SceneCatalogue& SceneCatalogue::builtIn() {
    static const SceneCatalogue c = makeBuiltIn();
    return c;
}

SceneFacts& SceneCatalogue::entry(const std::string& scene) {
    for (auto& [name, facts] : entries_)
        if (name == scene) return facts;
    entries_.emplace_back(scene, SceneFacts{});
    return entries_.back().second;
}

SceneCatalogue SceneCatalogue::of(const rt::ContentPack* pack, std::vector<rt::ContentError>* errors) {
    SceneCatalogue c;
    for (const BuiltIn& b : kScenes) {
        SceneFacts& f = c.entry(b.scene);
        f.instruction = b.instruction;
        f.repeatable = b.repeatable;
    }
    for (const SubScreen& s : kSubScreens) {
        SceneFacts& f = c.entry(s.scene);
        f.firstLesson = s.first;
        f.lastLesson = s.last;
    }
    if (!pack) return c;
    const std::string file = pack->pathOf("build.json");
    const auto& list = pack->buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const rt::Json& j = list[i].catalogue;
        if (!j.is_object()) continue;
        const std::string at = "$.scenes[" + std::to_string(list[i].position) + "].catalogue";
        SceneFacts& f = c.entry(list[i].name);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "instruction" && it.key() != "repeatable" && it.key() != "home" && it.key() != "lessons" &&
                errors)
                errors->push_back({file, at + "." + it.key(),
                                   "unknown member \"" + it.key() + "\" (instruction, repeatable, home, lessons)"});
        readInt(j, "instruction", -1, f.instruction, file, at, errors);
        readInt(j, "home", -1, f.home, file, at, errors);
        if (auto x = j.find("repeatable"); x != j.end()) {
            if (x->is_boolean()) f.repeatable = x->get<bool>();
            else if (errors) errors->push_back({file, at + ".repeatable", "expected true or false, found " + x->dump()});
        }
        if (auto x = j.find("lessons"); x != j.end()) {
            if (x->is_array() && x->size() == 2 && (*x)[0].is_number_integer() && (*x)[1].is_number_integer() &&
                (*x)[0].get<long long>() <= (*x)[1].get<long long>() && (*x)[0].get<long long>() >= 0 &&
                (*x)[1].get<long long>() <= INT_MAX) {
                f.firstLesson = static_cast<int>((*x)[0].get<long long>());
                f.lastLesson = static_cast<int>((*x)[1].get<long long>());
            } else if (errors) {
                errors->push_back({file, at + ".lessons",
                                   "expected the first and last lesson it shows, [601, 628], found " + x->dump()});
            }
        }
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
    if (const SceneFacts* f = find(scene); f && f->home >= 0) return f->home;
    if (buildIndex >= 4 && buildIndex <= 22) return 2;
    if (buildIndex >= 23 && buildIndex <= 32) return 3;
    return -1;
}

std::string SceneCatalogue::subSelectionFor(int lesson) const {
    for (const auto& [name, facts] : entries_)
        if (facts.lastLesson >= facts.firstLesson && lesson >= facts.firstLesson && lesson <= facts.lastLesson)
            return name;
    return {};
}

}  // namespace dalawa
