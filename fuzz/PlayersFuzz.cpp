// The players file, as the app reads it at start: the input is "players.json". Whatever it holds,
// reading it never crashes, what is kept can be changed and read back, and a file that reads is
// never moved aside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Players.h"

using namespace dalawa;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::fs::path base = fuzz::scratch() / "data";
    fuzz::fs::remove_all(base);
    fuzz::writeOrDie(base / Players::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));

    Players players(base, "pelkoSave/");
    players.load();
    const bool movedAside = fuzz::fs::exists(base / "players.json.unreadable");
    DALAWA_FUZZ_CHECK(!movedAside || players.size() == 0, "players were kept from a file moved aside");
    for (const PlayerEntry& p : players.all()) {
        DALAWA_FUZZ_CHECK(rt::isSafeName(p.documentId), "a player's id could leave the save folder");
        DALAWA_FUZZ_CHECK(players.find(p.documentId) == &p, "two players share an id");
    }

    // What the corner does next: renames one and removes one; the file must read back as kept.
    std::string error;
    if (!players.all().empty()) {
        const std::string first = players.all().front().documentId;
        if (players.rename(first, "Ana", "", error)) {
            Players again(base, "pelkoSave/");
            again.load();
            DALAWA_FUZZ_CHECK(again.size() == players.size(), "a written players file does not read back whole");
            DALAWA_FUZZ_CHECK(again.find(first) && again.find(first)->name == "Ana", "a rename did not read back");
        }
        (void)players.remove(first, error);
    }
    return 0;
}
