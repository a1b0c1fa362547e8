// One pack file of any kind through the loader: the first byte of the input picks the kind (build
// list, settings, scene, resource, record), the rest is the file. It goes into a small pack made
// of the demo's settings and resources, which is validated as `dalawa validate` does; a scene that
// loads is then entered and played for a second, as the app would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Validator.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace dalawa;
using dalawa::fuzz::fs::path;

namespace {

enum Kind { Build, Settings, SceneFile, Resource, RecordFile, kKinds };

const char* const kFileOf[kKinds] = {"build.json", "settings.json", "scenes/Fuzz.json", "resources/Fuzz.json",
                                     "records/Fuzz.json"};
std::string defaults[kKinds] = {
    R"({"scenes": [{"index": 0, "name": "Fuzz", "file": "scenes/Fuzz.json"}]})",
    "",  // the demo's, read at start
    R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}]}]})",
    R"({"name": "Fuzz", "components": []})",
    R"({"type": "ScriptableCongratulations", "congratulatoryText": "Great job!"})",
};

path pack() { return fuzz::scratch() / "pack"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const path demo = path(DALAWA_SOURCE_DIR) / "content/demo";
    fuzz::fs::create_directories(pack());
    fuzz::fs::copy(demo / "resources", pack() / "resources", fuzz::fs::copy_options::recursive);
    std::string why;
    if (!rt::readFile(demo / "settings.json", defaults[Settings], why)) std::abort();
    fuzz::fs::create_directories(fuzz::scratch() / "data");
    rt::Application::setPersistentDataPath((fuzz::scratch() / "data").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (int k = 0; k < kKinds; ++k) {
        if (k == kind) fuzz::writeOrDie(pack() / kFileOf[k], file);
        else fuzz::writeOrDie(pack() / kFileOf[k], defaults[k]);
    }

    const std::vector<rt::ContentError> errors = app::validatePack(pack().string());
    for (const rt::ContentError& e : errors) DALAWA_FUZZ_CHECK(!e.message.empty(), e.str().c_str());

    if (kind == SceneFile || kind == Build) {
        std::vector<rt::ContentError> loadErrors;
        std::unique_ptr<rt::ContentPack> p = rt::ContentPack::load(pack().string(), loadErrors);
        if (p) {
            rt::EngineConfig config;
            config.seed = 1;
            rt::Engine engine(config);
            engine.setContent(p.get());
            engine.scenes().setPack(p.get());
            if (engine.scenes().loadSceneNow(0))
                for (int i = 0; i < 30; ++i) engine.step(1.0 / 60);
        }
    }
    return 0;
}
