#include "core/SelectionCard.h"

namespace dalawa {

DALAWA_REGISTER(SelectionCard)
void SelectionCard::reflect(rt::TypeBuilder<SelectionCard>& t) { t.field("flowData", &SelectionCard::flowData); }

}  // namespace dalawa
