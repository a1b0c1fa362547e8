#include "shell/ActivityContext.h"

#include "core/GameManager.h"

namespace dalawa {

ActivityContext ActivityContext::current() {
    ActivityContext at;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return at;
    at.track = gm->isGameCategoryFAP ? Track::FAP : Track::CSP;
    at.lesson = gm->gameCategoryIndex;
    at.language = languageAt(gm->gameLanguage);
    auto it = gm->repeatableScenesDict.find(gm->GetCurrentSceneName());
    at.visit = it == gm->repeatableScenesDict.end() ? 0 : it->second;
    return at;
}

}  // namespace dalawa
