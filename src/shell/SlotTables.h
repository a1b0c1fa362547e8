// Every controller's slot table, by the controller's type name, for the validator: which lessons of
// which track a table names. Each ContentSlots table enters itself here when it is built (when its
// controller type registers), so the validator can tell that a lesson plays a scene whose controller
// has no slot of its own for that lesson and falls back to another one.
#pragma once

#include <string>
#include <vector>

#include "shell/ActivityContext.h"

namespace dalawa {

struct SlotTableRow {
    Track track;
    int lesson;  // or kOtherLesson
    std::string slot;
};

// Enters (or replaces) the rows of a controller type's table.
void registerSlotTable(const std::string& controllerType, std::vector<SlotTableRow> rows);
// The rows of a controller type's table; nullptr for a type without one.
const std::vector<SlotTableRow>* slotTableOf(const std::string& controllerType);
// The slot a lesson of track falls back to, when the table names no row for that lesson: the
// track's fallback slot, or "" when the table names the lesson (or has no fallback either, "(none)").
std::string fallbackSlotFor(const std::vector<SlotTableRow>& rows, Track track, int lesson);

}  // namespace dalawa
