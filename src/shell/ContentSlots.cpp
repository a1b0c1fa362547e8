#include "shell/ContentSlots.h"

#include <unordered_map>

namespace dalawa {

std::string quotedRecordId(const rt::Record* r) { return r ? "\"" + r->id + "\"" : std::string("(none)"); }

DALAWA_REGISTER(SlotRow)
void SlotRow::reflect(rt::TypeBuilder<SlotRow>& t) {
    // Filled before the first field of the type is registered, which takes its description from them.
    auto& tracks = rt::enumNames<Track>();
    if (tracks.empty()) tracks = {{"FAP", static_cast<int>(Track::FAP)}, {"CSP", static_cast<int>(Track::CSP)}};
    t.field("track", &SlotRow::track);
    t.field("lesson", &SlotRow::lesson);
    t.field("visit", &SlotRow::visit);
    t.field("slot", &SlotRow::slot);
}

namespace {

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

std::unordered_map<std::string, const SlotTable*>& tables() {
    static std::unordered_map<std::string, const SlotTable*> all;
    return all;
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

const SlotTable* slotTableOf(const std::string& typeName) {
    auto it = tables().find(typeName);
    return it == tables().end() ? nullptr : it->second;
}

void registerSlotTable(const std::string& typeName, const SlotTable* table) { tables()[typeName] = table; }

}  // namespace dalawa
