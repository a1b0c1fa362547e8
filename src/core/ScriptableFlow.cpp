/*
 * Registers the lesson record's fields by name; the record has no behaviour of its own, and the
 * selection cards read their title, picture and clip from it.
 */
#include "core/ScriptableFlow.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableFlow)
void ScriptableFlow::reflect(rt::TypeBuilder<ScriptableFlow>& t) {
    t.field("isFAP", &ScriptableFlow::isFAP);
    t.field("gameFlowIndex", &ScriptableFlow::gameFlowIndex);
    t.field("nameOfScenesInFlow", &ScriptableFlow::nameOfScenesInFlow);
    t.field("title", &ScriptableFlow::title);
    t.field("picture", &ScriptableFlow::picture);
    t.field("titleVoiceOver", &ScriptableFlow::titleVoiceOver);
}

}  // namespace dalawa
