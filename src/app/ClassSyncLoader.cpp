// The program's side of the class sync module: the functions the rest of the program calls, each
// loading the module on first use and forwarding to it.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <ostream>

#include "app/ClassSyncModule.h"
#include "app/Report.h"
#include "app/SyncServer.h"

namespace dalawa {

namespace {

struct LoadedClassSync {
    const app::ClassSyncEntries* entries = nullptr;
    std::string error;  // why there are none
};

LoadedClassSync loadClassSyncModule() {
    LoadedClassSync loaded;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        loaded.error = "the class sync module cannot be found (where the program is: " + ec.message() + ")";
        return loaded;
    }
    const std::filesystem::path beside = self.parent_path() / DALAWA_CLASS_SYNC_MODULE;
    const std::filesystem::path installed =
        (self.parent_path() / DALAWA_INSTALLED_MODULES / DALAWA_CLASS_SYNC_MODULE).lexically_normal();
    const std::filesystem::path& path = std::filesystem::exists(beside, ec) ? beside : installed;
    // Local: the module's symbols serve only the entries looked up here.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        loaded.error = std::string("the class sync module cannot be loaded (") + (why ? why : path.c_str()) + ")";
        return loaded;
    }
    using EntriesFunction = const app::ClassSyncEntries* (*)();
    auto entries = reinterpret_cast<EntriesFunction>(::dlsym(module, app::kClassSyncEntriesSymbol));
    const app::ClassSyncEntries* e = entries ? entries() : nullptr;
    if (!e || !e->build || std::strcmp(e->build, app::kClassSyncBuild) != 0) {
        loaded.error = "the class sync module " + path.string() + " belongs to another version of dalawa";
        ::dlclose(module);
        return loaded;
    }
    // Kept loaded for good: the transports it made run its code until the program ends.
    loaded.entries = e;
    return loaded;
}

const LoadedClassSync& classSync() {
    static const LoadedClassSync loaded = loadClassSyncModule();
    return loaded;
}

}  // namespace

std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings& settings, std::string& error) {
    const LoadedClassSync& sync = classSync();
    if (!sync.entries) {
        error = sync.error;
        return nullptr;
    }
    return sync.entries->makeHttpSyncTransport(settings, error);
}

namespace app {

int runSyncServer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const LoadedClassSync& sync = classSync();
    if (!sync.entries) {
        err << "dalawa sync-server: " << sync.error << "\n";
        return 1;
    }
    return sync.entries->runSyncServer(args, out, err);
}

int runClassReport(const std::string& databaseUrl, ReportFormat format, std::ostream& out, std::ostream& err) {
    const LoadedClassSync& sync = classSync();
    if (!sync.entries) {
        err << "dalawa report: " << sync.error << "\n";
        return 1;
    }
    return sync.entries->runClassReport(databaseUrl, format, out, err);
}

}  // namespace app

}  // namespace dalawa
