// Gives a picture its track's colour: one scene serves lessons of both tracks (the letter tiles of an
// English and of a Filipino lesson), and each track keeps its own look, as its lesson screen has.
// Put it beside an Image; at start it tints that Image with the colour of the current lesson's track.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class TrackColour : public rt::Component {
    DALAWA_TYPE(TrackColour, rt::Component)
public:
    rt::Color fapColor{1, 1, 1, 1};
    rt::Color cspColor{1, 1, 1, 1};

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
};

}  // namespace dalawa
