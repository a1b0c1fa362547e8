// The include rules that keep the layers apart, in one table, checked over every C++ file of src/,
// tests/ and bench/. A change that breaks one fails here with the file, the line and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file whose path (from the repository root) matches `files` may not include a header whose
// path matches `includes`. An include is matched as the path it leads to ("src/core/GameManager.h",
// "tests/core/AppFixture.h") or, for a header from outside the project, as written ("SDL.h").
// "$1" in `includes` stands for the first group of the `files` match.
struct Rule {
    // The identifier that a failure prints and that the tables of the tests below compare; why is
    // the explanation printed beside it.
    const char* name;
    const char* files;
    const char* includes;
    const char* why;
};

// Order matters where an include breaks two rules, since brokenRule reports the first. A file of
// src/core including src/platform/sdl/SdlText.h breaks both sdl-public-header and
// backend-chosen-by-program, and is reported under the former. A files pattern that opens with a
// negative lookahead covers every path except the folders listed in it. Each new rule needs rows
// in EachRuleCatchesItsDirection, both breaking and allowed.
const Rule kRules[] = {
    {"runtime-below-app", R"(^src/platform/)", R"(^src/(core|navigation|shell|activities|app)/)",
     "the runtime (src/platform) includes no app code"},
    {"sdl-in-backend", R"(^(?!src/platform/sdl/|tests/sdl/|bench/))", R"(^(SDL2/|SDL[_.]))",
     "SDL headers are included only by the window backend (src/platform/sdl), its tests (tests/sdl) and the "
     "window benchmarks (bench/), which measure against a bare SDL program"},
    {"sdl-public-header", R"(^(?!src/platform/sdl/|tests/sdl/))", R"(^src/platform/sdl/(?!SdlBackend\.h$))",
     "outside the window backend and its tests, only its public header platform/sdl/SdlBackend.h is included"},
    {"backend-chosen-by-program", R"(^src/(platform/(?!sdl/|headless/)|core/|navigation/|shell/|activities/))",
     R"(^src/platform/(sdl|headless)/)",
     "the runtime's modules and the app include no backend; only the program (src/app) picks one"},
    {"core-below-app", R"(^src/core/)", R"(^src/(navigation|shell|activities)/)",
     "core includes no navigation, shell or activity code"},
    {"shell-below-activities", R"(^src/(navigation|shell)/)", R"(^src/activities/)",
     "navigation and the shell serve every activity and include none"},
    {"families-apart", R"(^(?:src|tests)/activities/([^/]+)/)", R"(^(src|tests)/activities/(?!$1/))",
     "one activity family never includes another family's folder"},
    {"activities-through-the-shell", R"(^src/activities/)", R"(^src/core/GameManager\.h$)",
     "an activity reads the lesson's track, lesson, visit and language through shell/ActivityContext.h and ends "
     "through shell/ActivityEnd.h; it never reaches the flow runner"},
    {"program-on-top", R"(^src/(?!app/))", R"(^src/app/)", "only the program (src/app) includes its own parts"},
    {"runtime-internals", R"(^(?!src/platform/|src/app/|tests/platform/|tests/app/|bench/))",
     R"(^src/platform/(detail/|ContentInternal\.h$))",
     "the runtime's internals (platform/detail, the loader's ContentInternal.h) are for the runtime, the "
     "program's loading tools, their tests and the benchmarks; the app relies on the public headers only"},
};

// The first rule that `file` including `target` breaks, or nullptr.
const Rule* brokenRule(const std::string& file, const std::string& target) {
    for (const Rule& rule : kRules) {
        std::smatch where;
        // The match is kept in where because its first group may be needed for $1 below. It points
        // into file, which outlives the loop.
        if (!std::regex_search(file, where, std::regex(rule.files))) continue;
        std::string includes = rule.includes;
        // For tests/activities/drag/XTest.cpp the group is "drag", so the pattern becomes
        // ^(src|tests)/activities/(?!drag/) and matches all families but its own. The slash after
        // the name keeps "choice" from also exempting "chooser". Only the first $1 is replaced, so
        // a pattern may hold one.
        if (const auto at = includes.find("$1"); at != std::string::npos) includes.replace(at, 2, where[1].str());
        if (std::regex_search(target, std::regex(includes))) return &rule;
    }
    return nullptr;
}

// Where an include leads: a path from the repository root for the project's own headers (beside the
// including file, or under src/, the include root), the name as written for any other.
std::string resolve(const fs::path& root, const std::string& file, char delimiter, const std::string& name) {
    // An angle-bracket name stays as written, which is the form the SDL rule matches, such as
    // "SDL2/SDL.h".
    if (delimiter != '"') return name;
    // Normalizing works on the text alone and folds "..": from src/platform/Engine.cpp,
    // "../core/GameManager.h" becomes src/core/GameManager.h. Without it the path would still
    // begin with src/platform/ and slip past the anchored patterns.
    const fs::path beside = (fs::path(file).parent_path() / name).lexically_normal();
    // The folder of the including file is tried first, as compilers do for quoted includes. From
    // src/platform/Engine.cpp, "platform/Log.h" would be src/platform/platform/Log.h; as no such
    // file exists, the name falls through to the src/ check.
    if (fs::exists(root / beside)) return beside.generic_string();
    // The generated app/Version.h lives in the build folder but belongs to src/app.
    static const std::regex kUnderSrc(R"(^(platform|core|navigation|shell|activities|app)/)");
    // Decided by the first folder of the name without looking at the disk, so a header that exists
    // only after a build still gets its place in the layers.
    if (std::regex_search(name, kUnderSrc)) return "src/" + name;
    return name;
}

// One include directive: its line counted from 1, the opening delimiter (a quote or an angle
// bracket) and the name without its delimiters.
struct Include {
    int line;
    char delimiter;
    std::string name;
};

std::vector<Include> includesOf(const std::string& text) {
    // Anchored at the start of the line with only blanks allowed before the hash, so an include
    // behind a line comment does not match. Nothing is required after the closing delimiter, so a
    // trailing comment or a carriage return does no harm.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::istringstream in(text);
    std::string line;
    // Lines are read one by one and conditionals are not evaluated, so an include inside an #if
    // block is reported whatever the build's settings are.
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        // The groups are copied out with str(), because m points into line, which the next getline
        // overwrites.
        if (std::regex_search(line, m, kInclude)) found.push_back({number, m[1].str()[0], m[2].str()});
    }
    return found;
}

// Gives "no rule broken" a printable name, so that allowed and forbidden cases go through the same
// string comparison.
const char* nameOf(const Rule* rule) { return rule ? rule->name : "none"; }

TEST(Layers, EachRuleCatchesItsDirection) {
    struct Case {
        const char* file;
        const char* target;
        const char* rule;  // "none" when the include is allowed
    };
    // Most rules have an allowed neighbour beside the forbidden case, so a pattern that grows too
    // wide fails here as surely as one that grows too narrow. The pair "choice" and "chooser"
    // guards the slash in the families-apart pattern.
    const Case cases[] = {
        {"src/platform/Engine.cpp", "src/core/GameManager.h", "runtime-below-app"},
        {"src/platform/Scene.h", "src/app/Automation.h", "runtime-below-app"},
        {"src/platform/Engine.cpp", "src/platform/Log.h", "none"},
        {"src/platform/sdl/SdlBackend.cpp", "SDL.h", "none"},
        {"src/platform/sdl/SdlText.h", "SDL_ttf.h", "none"},
        {"tests/sdl/SdlWindowTest.cpp", "SDL.h", "none"},
        {"bench/BareSdl.cpp", "SDL_image.h", "none"},
        {"src/app/Program.cpp", "SDL.h", "sdl-in-backend"},
        {"src/activities/choice/X.cpp", "SDL2/SDL_mixer.h", "sdl-in-backend"},
        {"src/platform/Render.cpp", "SDL.h", "sdl-in-backend"},
        {"tests/core/FlowTest.cpp", "SDL_events.h", "sdl-in-backend"},
        {"src/app/Program.cpp", "src/platform/sdl/SdlBackend.h", "none"},
        {"bench/bench_runtime.cpp", "src/platform/sdl/SdlBackend.h", "none"},
        {"src/app/Program.cpp", "src/platform/sdl/SdlText.h", "sdl-public-header"},
        {"bench/runtime_window.cpp", "src/platform/sdl/SdlPainter.h", "sdl-public-header"},
        {"tests/sdl/SdlDrawTest.cpp", "src/platform/sdl/SdlPainter.h", "none"},
        {"src/app/Program.cpp", "src/platform/headless/HeadlessBackend.h", "none"},
        {"tests/core/AppFixture.h", "src/platform/headless/HeadlessBackend.h", "none"},
        {"src/activities/choice/X.cpp", "src/platform/headless/HeadlessBackend.h", "backend-chosen-by-program"},
        {"src/shell/X.cpp", "src/platform/sdl/SdlBackend.h", "backend-chosen-by-program"},
        {"src/platform/Application.cpp", "src/platform/headless/HeadlessBackend.h", "backend-chosen-by-program"},
        {"src/platform/headless/HeadlessBackend.cpp", "src/platform/headless/HeadlessBackend.h", "none"},
        {"src/core/GameManager.cpp", "src/navigation/NavigationManager.h", "core-below-app"},
        {"src/core/GameManager.cpp", "src/shell/ContentRecords.h", "core-below-app"},
        {"src/core/GameManager.cpp", "src/core/SelectionCard.h", "none"},
        {"src/shell/ActivityEndPanel.cpp", "src/activities/choice/X.h", "shell-below-activities"},
        {"src/navigation/NavigationManager.cpp", "src/activities/choice/X.h", "shell-below-activities"},
        {"src/shell/ActivityEndPanel.cpp", "src/core/GameManager.h", "none"},
        {"src/activities/drag/X.cpp", "src/activities/choice/Y.h", "families-apart"},
        {"src/activities/choice/X.cpp", "src/activities/chooser/Y.h", "families-apart"},
        {"tests/activities/drag/XTest.cpp", "tests/activities/choice/Helper.h", "families-apart"},
        {"src/activities/choice/X.cpp", "src/activities/choice/Y.h", "none"},
        {"src/activities/choice/X.cpp", "src/shell/Shuffler.h", "none"},
        {"src/activities/narrative/X.cpp", "src/core/GameManager.h", "activities-through-the-shell"},
        {"src/activities/drag/X.cpp", "src/shell/ActivityContext.h", "none"},
        {"tests/activities/drag/XTest.cpp", "src/core/GameManager.h", "none"},
        {"src/shell/X.cpp", "src/app/Automation.h", "program-on-top"},
        {"src/app/Program.cpp", "src/app/Version.h", "none"},
        {"tests/core/AppFixture.h", "src/app/Automation.h", "none"},
        {"src/shell/DebuggingGM.cpp", "src/platform/detail/Staging.h", "runtime-internals"},
        {"src/activities/choice/X.cpp", "src/platform/ContentInternal.h", "runtime-internals"},
        {"tests/core/FlowTest.cpp", "src/platform/detail/Staging.h", "runtime-internals"},
        {"src/platform/Scene.cpp", "src/platform/detail/Staging.h", "none"},
        {"src/app/Validator.cpp", "src/platform/detail/Staging.h", "none"},
        {"tests/platform/ContentTest.cpp", "src/platform/detail/Staging.h", "none"},
    };
    for (const Case& c : cases) EXPECT_STREQ(nameOf(brokenRule(c.file, c.target)), c.rule) << c.file << " -> " << c.target;
}

// Unlike the rule table, this test needs the real source tree, since resolve asks the disk whether
// a header lies beside the including file.
TEST(Layers, IncludesResolveToWhereTheyLead) {
    const fs::path root = DALAWA_SOURCE_DIR;
    struct Case {
        const char* file;
        char delimiter;
        const char* name;
        const char* target;
    };
    // The rows cover each way out of resolve: found beside the file (directly or through ".."),
    // placed under src/ by its first folder, left as written for a quoted outside header, and left
    // as written for angle brackets.
    const Case cases[] = {
        {"src/platform/Engine.cpp", '"', "Log.h", "src/platform/Log.h"},
        {"src/platform/Engine.cpp", '"', "platform/Log.h", "src/platform/Log.h"},
        {"src/platform/Engine.cpp", '"', "../core/GameManager.h", "src/core/GameManager.h"},
        {"tests/shell/ActivityScene.h", '"', "../core/AppFixture.h", "tests/core/AppFixture.h"},
        {"tests/sdl/SdlDrawTest.cpp", '"', "SdlTestSupport.h", "tests/sdl/SdlTestSupport.h"},
        {"src/app/Program.cpp", '"', "app/Version.h", "src/app/Version.h"},
        {"src/app/Program.cpp", '"', "SDL.h", "SDL.h"},
        {"src/app/Program.cpp", '<', "SDL2/SDL.h", "SDL2/SDL.h"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve(root, c.file, c.delimiter, c.name), c.target) << c.file << ": " << c.name;
    // A relative path is no way around a rule.
    EXPECT_STREQ(nameOf(brokenRule("src/platform/Engine.cpp",
                                   resolve(root, "src/platform/Engine.cpp", '"', "../core/GameManager.h"))),
                 "runtime-below-app");
}

TEST(Layers, ReadsEveryFormOfInclude) {
    const std::string text =
        "#include <SDL.h>\n"
        "  #  include \"core/GameManager.h\"  // indented\n"
        "// #include \"shell/Shuffler.h\" in a comment is no include\n"
        "#include\"platform/Log.h\"\n"
        "#if DALAWA_HAVE_SDL\n"
        "#include \"platform/sdl/SdlBackend.h\"\n"
        "#endif\n";
    const std::vector<Include> found = includesOf(text);
    // An assertion rather than an expectation, because the checks below index found up to 3.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[0].delimiter, '<');
    EXPECT_EQ(found[0].name, "SDL.h");
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[1].name, "core/GameManager.h");
    EXPECT_EQ(found[2].name, "platform/Log.h");
    EXPECT_EQ(found[3].line, 6);
}

// Applies the rules to the real tree: each include is read, resolved to the path it leads to, and
// matched against the table.
TEST(Layers, SourceTreeKeepsTheRules) {
    const fs::path root = DALAWA_SOURCE_DIR;
    // Stops at once on a wrong root; the directory iterator below would otherwise throw on a
    // missing folder instead of giving this message.
    ASSERT_TRUE(fs::exists(root / "src/platform/Engine.h")) << "no source tree at " << root;
    for (const char* top : {"src", "tests", "bench"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            // The extension is the part after the last dot, so a template named like X.h.in is
            // read through ".in".
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
            // The rule patterns are anchored at the repository root and written with forward
            // slashes, so the path must be relative and in generic form on every platform.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses around the first iterator keep the line from being parsed as a
            // function declaration.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const Include& include : includesOf(text)) {
                const std::string target = resolve(root, file, include.delimiter, include.name);
                // A failure is added without ending the test, so one run lists the offending
                // includes of the whole tree, each with the first rule it breaks.
                if (const Rule* rule = brokenRule(file, target))
                    ADD_FAILURE() << file << ":" << include.line << ": includes " << target << ": " << rule->why
                                  << " (rule " << rule->name << ", tests/LayersTest.cpp)";
            }
        }
    }
}

}  // namespace
