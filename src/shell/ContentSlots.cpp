#include "shell/ContentSlots.h"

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

}  // namespace dalawa
