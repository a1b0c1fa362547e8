#include "activities/drag/ScrabbleGameHandler.h"

#include "activities/drag/ScrabbleAnswerData.h"
#include "activities/drag/ScrabbleGameManager.h"
#include "platform/UI.h"
#include "shell/AnswerFeedback.h"

namespace dalawa {

DALAWA_REGISTER(ScrabbleGameHandler)
void ScrabbleGameHandler::reflect(rt::TypeBuilder<ScrabbleGameHandler>& t) {
    reflectCommon(t);
    t.field("choicesRowParent", &ScrabbleGameHandler::choicesRowParent);
    t.field("activityFrame", &ScrabbleGameHandler::activityFrame);
    t.field("scrabbleGameManager", &ScrabbleGameHandler::scrabbleGameManager);
}

DragItemHandler::Judgement ScrabbleGameHandler::judge(rt::GameObject& hit) {
    // Anything that is not a slot (a row's backing, another card) is passed over without a word.
    const auto* slot = hit.getComponent<ScrabbleAnswerData>();
    if (!slot) return Judgement::Rejected;
    const bool inRow = slot->rowLoc == "first" || slot->rowLoc == "second";
    // A filled slot keeps its tile: a second one of the same letter would leave another slot empty
    // while the word still counts as complete.
    return inRow && !slot->filled && slot->letter == handlerName ? Judgement::Fits : Judgement::Rejected;
}

void ScrabbleGameHandler::fitted(rt::GameObject& slotObject) {
    auto* slot = slotObject.getComponent<ScrabbleAnswerData>();
    slot->filled = true;
    if (auto* image = slotObject.getComponent<rt::Image>()) image->sprite = slot->spriteDone;
    if (rt::Transform* label = slotObject.transform().child(0))
        if (auto* text = label->gameObject().getComponent<rt::Text>()) text->setEnabled(true);
}

namespace {

// The row closes up (or makes room) in this frame, so the next touch finds every tile where it is drawn.
void relayout(rt::Transform* row) {
    if (!row) return;
    if (auto* layout = row->gameObject().getComponent<rt::HorizontalLayoutGroup>()) {
        layout->markDirty();
        layout->layout();
    }
}

}  // namespace

void ScrabbleGameHandler::passed() {
    gameObject().setActive(false);
    relayout(choicesRowParent.get());
    if (ScrabbleGameManager* gm = scrabbleGameManager.get()) gm->GameEndChecker();
}

void ScrabbleGameHandler::failed() {
    // Back to the front of the row, where the child sees it again at once.
    transform().setPosition(startPosition);
    if (rt::Transform* row = choicesRowParent.get(); row && transform().parent() != row) transform().setParent(row, false);
    transform().setAsFirstSibling();
    relayout(choicesRowParent.get());
    AnswerFeedback::playWrongSound();
    if (ScrabbleGameManager* gm = scrabbleGameManager.get()) gm->wrongDrop();
}

rt::Transform* ScrabbleGameHandler::carrier() {
    if (rt::Transform* frame = activityFrame.get()) return frame;
    return DragItemHandler::carrier();
}

}  // namespace dalawa
