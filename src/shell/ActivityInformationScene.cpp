/*
 * Fills two labels once at start from the assigned lesson record. Without a record it logs an
 * error and leaves both labels as the scene made them.
 */
#include "shell/ActivityInformationScene.h"

#include "platform/Log.h"
#include "shell/GuideHandler.h"

namespace dalawa {

DALAWA_REGISTER(ActivityInformationScene)
void ActivityInformationScene::reflect(rt::TypeBuilder<ActivityInformationScene>& t) {
    t.field("scriptableActivityInformation", &ActivityInformationScene::scriptableActivityInformation);
    t.field("text1", &ActivityInformationScene::text1);
    t.field("text2", &ActivityInformationScene::text2);
}

void ActivityInformationScene::start() {
    const auto* info = scriptableActivityInformation;
    if (!info) {
        rt::log::error("ActivityInformationScene on " + gameObject().path() + " has no scriptableActivityInformation");
        return;
    }
    // Record texts may hold \t and \n as written escapes, so they pass through stringFormatFixer
    // before display. Each label is optional on its own.
    if (text1) text1->setText(GuideHandler::stringFormatFixer(info->guideText));
    if (text2) text2->setText(GuideHandler::stringFormatFixer(info->activityInfo));
}

}  // namespace dalawa
