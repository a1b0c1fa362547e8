// The viewport of the letter-tile row: a finger dragged along it (between the tiles, which take
// their own drags) scrolls the row, as the two arrow controls do in steps.
#pragma once

#include "platform/GameObject.h"
#include "platform/Input.h"

namespace dalawa {

class ScrabbleGameManager;

class ScrabbleScrollHandler : public rt::Component, public rt::DragHandler {
    DALAWA_TYPE(ScrabbleScrollHandler, rt::Component)
public:
    rt::Ref<ScrabbleGameManager> scrabbleGameManager;

    void onDrag(rt::PointerEvent& e) override;
};

}  // namespace dalawa
