#include "app/Validator.h"

#include <set>
#include <tuple>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/detail/Staging.h"

namespace dalawa::app {

std::vector<rt::ContentError> validatePack(const std::string& dir) {
    std::vector<rt::ContentError> found;
    std::unique_ptr<rt::ContentPack> pack = rt::ContentPack::load(dir, found);
    if (pack) {
        rt::Engine engine;  // private: the objects built here never meet the running app
        engine.setContent(pack.get());
        // The scene files hold those of the build list (a missing one was reported with the list) and
        // the ones no list names yet.
        for (const std::string& file : pack->sceneFiles()) {
            std::vector<rt::GameObject*> roots;
            if (rt::detail::Staging::stageScene(*pack, engine, file, roots, found))
                rt::detail::Staging::discardRoots(engine, roots);
        }
        for (const std::string& id : pack->resourceIds())
            if (rt::GameObject* o = rt::detail::Staging::stageResource(*pack, engine, id, found))
                rt::detail::Staging::discardRoots(engine, {o});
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
