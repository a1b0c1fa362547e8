// Every controller's slot table, by the controller's type name, for the validator: the rows a staged
// controller chooses by (its built-in rows, then those its scene adds). Each ContentSlots table enters
// itself here when it is built (when its controller type registers), so the validator can tell that a
// lesson plays a scene whose controller has no slot of its own for that lesson and falls back to
// another one, and that a scene's row names a lesson the pack has.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "shell/ActivityContext.h"

namespace dalawa::rt {
class Component;
}

namespace dalawa {

// A row for any visit count.
inline constexpr int kAnyVisit = -1;
// A row for every lesson index of its track that no other row names (the fallback slot).
inline constexpr int kOtherLesson = INT_MIN;

// A row of either origin, as the choice and the validator read it.
struct SlotRowView {
    Track track = Track::FAP;
    int lesson = 0;
    int visit = kAnyVisit;
    std::string slot;
    const char* log = nullptr;
    // -1 for a built-in row, else its position in the scene's "slotRows".
    int sceneRow = -1;
};

// The position in rows of the row chosen for the visit, or -1 when none is: of the rows of the track
// that name the lesson, the one for the visit, else the one for any visit (none when the lesson's rows
// list neither); when no row names the lesson, the track's kOtherLesson row chosen the same way.
int chooseSlotRow(const std::vector<SlotRowView>& rows, Track track, int lesson, int visit);
// "FAP lesson 50, visit 1" / "CSP lesson 7, any visit" / "FAP, other lessons": how messages name a row.
std::string describeSlotRow(const SlotRowView& r);

// The face of every controller's table that needs no record type: what the validator reads.
class SlotTable {
public:
    virtual ~SlotTable() = default;
    // The built-in rows, then the rows c's scene adds.
    virtual std::vector<SlotRowView> rowsOf(const rt::Component& c) const = 0;
};

// Enters (or replaces) the table of a controller type.
void registerSlotTable(const std::string& controllerType, const SlotTable* table);
// The table of a controller type; nullptr for a type without one.
const SlotTable* slotTableOf(const std::string& controllerType);

}  // namespace dalawa
