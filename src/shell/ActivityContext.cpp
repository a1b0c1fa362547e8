/*
 * Copies the lesson state out of GameManager into a plain value, so later changes there show up
 * only after another call to current().
 */
#include "shell/ActivityContext.h"

#include "core/GameManager.h"

namespace dalawa {

ActivityContext ActivityContext::current() {
    ActivityContext at;
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return at;
    at.track = gm->GameCategoryFAP() ? Track::FAP : Track::CSP;
    at.lesson = gm->GameCategoryIndex();
    at.language = languageAt(gm->GameLanguage());
    at.visit = gm->VisitCount(gm->GetCurrentSceneName());
    return at;
}

}  // namespace dalawa
