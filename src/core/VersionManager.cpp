/*
 * Writes the application version, with a "v" in front, into the Text on its own object at awake;
 * without a Text it logs the object's path and changes nothing.
 */
#include "core/VersionManager.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace dalawa {

DALAWA_REGISTER(VersionManager)
void VersionManager::reflect(rt::TypeBuilder<VersionManager>&) {}

void VersionManager::awake() {
    rt::Text* label = gameObject().getComponent<rt::Text>();
    if (!label) {
        rt::log::error("VersionManager on " + gameObject().path() + " has no Text to show the version in");
        return;
    }
    label->setText("v" + rt::Application::version());
}

}  // namespace dalawa
