#include "platform/Application.h"

namespace dalawa::rt::Application {
namespace {
std::string& versionStore() {
    static std::string v = "0.0.0";
    return v;
}
std::string& dataStore() {
    static std::string p = ".";
    return p;
}
}  // namespace

const std::string& version() { return versionStore(); }
void setVersion(std::string v) { versionStore() = std::move(v); }
const std::string& persistentDataPath() { return dataStore(); }
void setPersistentDataPath(std::string path) { dataStore() = std::move(path); }

}  // namespace dalawa::rt::Application
