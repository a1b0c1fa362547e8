#include "shell/SlotTables.h"

#include <map>

namespace dalawa {

namespace {

std::map<std::string, const SlotTable*>& tables() {
    static std::map<std::string, const SlotTable*> all;
    return all;
}

int matchRow(const std::vector<SlotRowView>& rows, Track track, int lesson, int visit, bool& named) {
    int anyVisit = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SlotRowView& r = rows[i];
        if (r.track != track || r.lesson != lesson) continue;
        named = true;
        if (r.visit == visit) return static_cast<int>(i);
        if (r.visit == kAnyVisit && anyVisit < 0) anyVisit = static_cast<int>(i);
    }
    return anyVisit;
}

}  // namespace

int chooseSlotRow(const std::vector<SlotRowView>& rows, Track track, int lesson, int visit) {
    bool named = false;
    if (const int i = matchRow(rows, track, lesson, visit, named); i >= 0 || named) return i;
    return matchRow(rows, track, kOtherLesson, visit, named);
}

std::string describeSlotRow(const SlotRowView& r) {
    std::string s = r.track == Track::FAP ? "FAP" : "CSP";
    if (r.lesson == kOtherLesson) s += ", other lessons";
    else s += " lesson " + std::to_string(r.lesson);
    return s + (r.visit == kAnyVisit ? ", any visit" : ", visit " + std::to_string(r.visit));
}

void registerSlotTable(const std::string& controllerType, const SlotTable* table) { tables()[controllerType] = table; }

const SlotTable* slotTableOf(const std::string& controllerType) {
    const auto it = tables().find(controllerType);
    return it == tables().end() ? nullptr : it->second;
}

}  // namespace dalawa
