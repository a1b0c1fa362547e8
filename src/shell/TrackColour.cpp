/*
 * Tints the Image on the same object once, at start, with the colour field that belongs to the
 * current lesson's track.
 */
#include "shell/TrackColour.h"

#include "platform/Log.h"
#include "shell/ActivityContext.h"

namespace dalawa {

DALAWA_REGISTER(TrackColour)
void TrackColour::reflect(rt::TypeBuilder<TrackColour>& t) {
    t.field("fapColor", &TrackColour::fapColor);
    t.field("cspColor", &TrackColour::cspColor);
}

void TrackColour::start() {
    auto* image = gameObject().getComponent<rt::Image>();
    // Without an Image this logs and returns before the pointer is used; validateContent reports
    // the same absence from the content alone.
    if (!image) {
        rt::log::error("TrackColour on " + gameObject().name() + ": the object has no Image to colour");
        return;
    }
    image->color = ActivityContext::current().fap() ? fapColor : cspColor;
}

void TrackColour::validateContent(std::vector<std::string>& problems) const {
    if (!gameObject().getComponent<rt::Image>()) problems.push_back("TrackColour has no Image beside it to colour");
}

}  // namespace dalawa
