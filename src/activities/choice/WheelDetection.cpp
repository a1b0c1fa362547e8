/*
 * Registers a trigger handler whose only effect is one info log line per contact.
 */
#include "activities/choice/WheelDetection.h"

#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(WheelDetection)
void WheelDetection::reflect(rt::TypeBuilder<WheelDetection>&) {}

void WheelDetection::onTriggerEnter2D(rt::Collider2D& col) { rt::log::info(col.gameObject().name()); }

}  // namespace dalawa
