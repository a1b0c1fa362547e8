/*
 * Keeps one process-wide map from controller type to slot rows, filled by registration and read by
 * the validator's look-ups.
 */
#include "shell/SlotTables.h"

#include <map>

#include "shell/ContentSlots.h"

namespace dalawa {

namespace {

std::map<std::string, std::vector<SlotTableRow>>& tables() {
    // Built on first use, so a table that registers during static initialization finds the map
    // ready.
    static std::map<std::string, std::vector<SlotTableRow>> all;
    return all;
}

}  // namespace

void registerSlotTable(const std::string& controllerType, std::vector<SlotTableRow> rows) {
    tables()[controllerType] = std::move(rows);
}

const std::vector<SlotTableRow>* slotTableOf(const std::string& controllerType) {
    const auto it = tables().find(controllerType);
    return it == tables().end() ? nullptr : &it->second;
}

std::string fallbackSlotFor(const std::vector<SlotTableRow>& rows, Track track, int lesson) {
    std::string fallback = "(none)";
    for (const SlotTableRow& r : rows) {
        if (r.track != track) continue;
        // The scan goes on past a fallback row, because a later row may still name the lesson; of
        // several fallback rows the first one counts.
        if (r.lesson == lesson) return "";
        if (r.lesson == kOtherLesson && fallback == "(none)") fallback = r.slot;
    }
    return fallback;
}

}  // namespace dalawa
