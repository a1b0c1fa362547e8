/*
 * Holds the version and the data folder in function-local statics, made on first use, so a read
 * before any set gives "0.0.0" and "."; newGuid fills a template with random digits.
 */
#include "platform/Application.h"

#include <cstdint>
#include <random>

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

std::string newGuid() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    std::uniform_int_distribution<int> hex(0, 15);
    std::string s = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : s) {
        // Dashes and the 4 match neither test and stay; for y the low two bits choose among four
        // digits, so 14 & 3 = 2 gives a.
        if (c == 'x') c = "0123456789abcdef"[hex(gen)];
        else if (c == 'y') c = "89ab"[hex(gen) & 3];
    }
    return s;
}

}  // namespace dalawa::rt::Application
