// A save file through the save store, as the app uses it: the input is "pelkoSave/guest.json".
// Whatever it holds, reading it never crashes, a record it cannot read moves the file aside whole,
// and a save that succeeds can be read back as what was saved, with the file's other keys kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/SessionRecords.h"
#include "platform/SaveStore.h"

using namespace dalawa;

namespace {
const char* const kFile = "pelkoSave/guest.json";

// The deepest bracket nesting of a JSON text, counting brackets outside strings.
int nesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::fs::path base = fuzz::scratch() / "data";
    fuzz::fs::remove_all(base);
    fuzz::writeOrDie(base / kFile, std::string_view(reinterpret_cast<const char*>(data), size));

    rt::SaveStore store(base);
    (void)store.exists(kFile);
    const bool had = store.hasKey(kFile, "data");
    PlayerData player;
    const bool loaded = store.loadRecord(kFile, "data", player);
    DALAWA_FUZZ_CHECK(!loaded || had, "a record was read from a file without its key");
    // A record under the key that cannot be read moves the whole file aside, as it was.
    const fuzz::fs::path aside = base / (std::string(kFile) + ".unreadable");
    const bool movedAside = fuzz::fs::exists(aside);
    DALAWA_FUZZ_CHECK(!movedAside || (had && !loaded), "a file was moved aside without a bad record");
    if (movedAside) {
        std::string kept, why;
        DALAWA_FUZZ_CHECK(rt::readFile(aside, kept, why) && kept == std::string_view(reinterpret_cast<const char*>(data), size),
                          "the file moved aside is not the file as it was");
    }

    // The file's other keys, when it is an object the store can read (shallow enough that this
    // check itself cannot be what fails).
    std::vector<std::string> others;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (nesting(text) < 64) {
        const rt::Json j = rt::Json::parse(text, nullptr, false);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "data") others.push_back(it.key());
    }

    // What the app does next: saves the record it has (the loaded one, or a fresh one).
    if (!loaded) player = PlayerData("guest", "Guest", "0", "2024-01-01");
    const rt::Json saved = rt::toJson(player);
    if (store.saveRecord(kFile, "data", player)) {
        const std::optional<rt::Json> back = store.load(kFile, "data");
        DALAWA_FUZZ_CHECK(back && *back == saved, "a saved record does not read back as itself");
        PlayerData again;
        DALAWA_FUZZ_CHECK(store.loadRecord(kFile, "data", again), "a saved record does not read back");
        DALAWA_FUZZ_CHECK(rt::toJson(again) == saved, "a saved record reads back changed");
        if (!movedAside)
            for (const std::string& k : others) DALAWA_FUZZ_CHECK(store.hasKey(kFile, k), "a save lost another key");
    }
    return 0;
}
