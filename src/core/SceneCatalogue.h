// What the app knows of a scene by its name, in one place: the instruction it plays, whether its
// visits are counted (a repeatable scene), the selection screen its Home returns to outside a lesson,
// and, for a FAP sub-selection screen, the lessons it shows (where such a lesson's end returns).
//
// The built-in entries are the defaults, kept in the data file src/core/SceneCatalogue.json (built into
// the program; the demo pack's generator reads the same file): each entry is a scene's name with the
// members below, and "homes" gives the selection screen Home loads for ranges of build indices. A
// pack extends or overrides them per scene with the "catalogue" member of the scene's build-list
// entry:
//
//   {"index": 33, "name": "StepByStepTwo", "file": "scenes/StepByStepTwo.json",
//    "catalogue": {"instruction": 8, "repeatable": true, "home": 2}}
//   {"index": 34, "name": "FAP8SelectionScreen", "file": "...", "catalogue": {"lessons": [801, 810]}}
//
// A member left out keeps the built-in value of that scene name (or none).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Content.h"

namespace dalawa {

struct SceneFacts {
    int instruction = -1;  // the position in InstructionsManager's list; -1: the scene has none
    bool repeatable = false;
    int home = -1;  // the build index Home loads outside a lesson; -1: by the build index's range
    // The FAP lessons a sub-selection screen shows; none when lastLesson < firstLesson.
    int firstLesson = 0;
    int lastLesson = -1;
};

class SceneCatalogue {
public:
    // The built-in entries.
    static const SceneCatalogue& builtIn();
    // What could not be read of the built-in entries (none in a sound build), each logged once.
    static const std::vector<rt::ContentError>& builtInProblems();
    // The built-in entries with those of pack's build list (the built-in ones alone without a pack).
    // Each problem of an entry is added to errors, when given, with its place in build.json.
    static SceneCatalogue of(const rt::ContentPack* pack, std::vector<rt::ContentError>* errors = nullptr);

    // The facts of a scene, or nullptr when the catalogue does not name it.
    const SceneFacts* find(const std::string& scene) const;
    int instructionPosition(const std::string& scene) const;  // -1 when none
    bool repeatable(const std::string& scene) const;
    // The repeatable scenes: the built-in ones in their fixed order, then the pack's.
    std::vector<std::string> repeatableScenes() const;
    // The screen Home loads outside a lesson: the scene's own home, else the one of the built-in range
    // that holds the build index (the FAP selection screen, 2, for 4 to 22 and the CSP one, 3, for 23
    // to 32); -1 for any other scene.
    int homeScreen(const std::string& scene, int buildIndex) const;
    // The sub-selection screen that shows FAP lesson, or "" for the FAP selection screen itself.
    std::string subSelectionFor(int lesson) const;

    const std::vector<std::pair<std::string, SceneFacts>>& entries() const { return entries_; }

private:
    struct HomeRange {
        int first, last, home;
    };
    static SceneCatalogue readBuiltIn(std::vector<rt::ContentError>& problems);
    SceneFacts& entry(const std::string& scene);
    std::vector<std::pair<std::string, SceneFacts>> entries_;  // in the order first named
    std::vector<HomeRange> homes_;
};

}  // namespace dalawa
