#include "activities/drag/ScrabbleScrollHandler.h"

#include "activities/drag/ScrabbleGameManager.h"

namespace dalawa {

DALAWA_REGISTER(ScrabbleScrollHandler)
void ScrabbleScrollHandler::reflect(rt::TypeBuilder<ScrabbleScrollHandler>& t) {
    t.field("scrabbleGameManager", &ScrabbleScrollHandler::scrabbleGameManager);
}

// Screen pixels are canvas units: the backends hand pointer positions in canvas pixels.
void ScrabbleScrollHandler::onDrag(rt::PointerEvent& e) {
    if (ScrabbleGameManager* gm = scrabbleGameManager.get()) gm->scrollBy(e.delta.x);
}

}  // namespace dalawa
