#include "activities/choice/MCOneImageThreeChoicesGM.h"

#include "platform/Log.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageThreeChoices)
void ScriptableMCOneImageThreeChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageThreeChoices>&) {}

DALAWA_REGISTER(MCOneImageThreeChoicesGM)
void MCOneImageThreeChoicesGM::reflect(rt::TypeBuilder<MCOneImageThreeChoicesGM>& t) {
    t.field("FAP7a_1", &MCOneImageThreeChoicesGM::FAP7a_1);
    t.field("FAP7a_2", &MCOneImageThreeChoicesGM::FAP7a_2);
    t.field("FAP7b_1", &MCOneImageThreeChoicesGM::FAP7b_1);
    t.field("FAP7b_4", &MCOneImageThreeChoicesGM::FAP7b_4);
    t.field("FAP7c_1", &MCOneImageThreeChoicesGM::FAP7c_1);
    t.field("FAP9_2", &MCOneImageThreeChoicesGM::FAP9_2);
    t.field("FAP14_1", &MCOneImageThreeChoicesGM::FAP14_1);
    t.field("FAP16_3", &MCOneImageThreeChoicesGM::FAP16_3);
    t.field("FAP20_1", &MCOneImageThreeChoicesGM::FAP20_1);
    t.field("FAP20_2", &MCOneImageThreeChoicesGM::FAP20_2);
    t.field("FAP20_3", &MCOneImageThreeChoicesGM::FAP20_3);
    t.field("FAP21_2", &MCOneImageThreeChoicesGM::FAP21_2);
    t.field("FAP24_2", &MCOneImageThreeChoicesGM::FAP24_2);
    t.field("FAP25_2", &MCOneImageThreeChoicesGM::FAP25_2);
    t.field("FAP27_2", &MCOneImageThreeChoicesGM::FAP27_2);
    t.field("FAP27_3", &MCOneImageThreeChoicesGM::FAP27_3);
    t.field("FAP30b_1", &MCOneImageThreeChoicesGM::FAP30b_1);
    t.field("FAP30c_1", &MCOneImageThreeChoicesGM::FAP30c_1);
    t.field("FAP30d_1", &MCOneImageThreeChoicesGM::FAP30d_1);
    t.field("FAP31_2", &MCOneImageThreeChoicesGM::FAP31_2);
    t.field("CSP21_3", &MCOneImageThreeChoicesGM::CSP21_3);
    t.field("CSP23_2", &MCOneImageThreeChoicesGM::CSP23_2);
    t.field("CSP29_2", &MCOneImageThreeChoicesGM::CSP29_2);
    t.field("CSP34_3", &MCOneImageThreeChoicesGM::CSP34_3);
    reflectCommon(t);
}

#define SLOT(name) choose(name, #name)

void MCOneImageThreeChoicesGM::AssetSetup() {
    const int lesson = lessonIndex();
    if (onFapTrack()) {
        switch (lesson) {
            case 9: SLOT(FAP9_2); break;
            case 14: SLOT(FAP14_1); break;
            case 16: SLOT(FAP16_3); break;
            case 21: SLOT(FAP21_2); break;
            case 24: SLOT(FAP24_2); break;
            case 25: SLOT(FAP25_2); break;
            case 31: SLOT(FAP31_2); break;
            case 3002: SLOT(FAP30b_1); break;
            case 3003: SLOT(FAP30c_1); break;
            case 3004: SLOT(FAP30d_1); break;
            case 20:
                switch (visitCount()) {
                    case 0: SLOT(FAP20_1); break;
                    case 1: SLOT(FAP20_2); break;
                    case 2: SLOT(FAP20_3); break;
                    default: break;
                }
                break;
            case 27:
                switch (visitCount()) {
                    case 0: SLOT(FAP27_2); break;
                    case 1: SLOT(FAP27_3); break;
                    default: break;
                }
                break;
            case 701:
                switch (visitCount()) {
                    case 0: SLOT(FAP7a_1); break;
                    case 1: SLOT(FAP7a_2); break;
                    default: break;
                }
                break;
            case 702:
                switch (visitCount()) {
                    case 0: SLOT(FAP7b_1); break;
                    case 1: SLOT(FAP7b_4); break;
                    default: break;
                }
                break;
            default: SLOT(FAP7c_1); break;
        }
        return;
    }
    switch (lesson) {
        case 21: SLOT(CSP21_3); break;
        case 23: SLOT(CSP23_2); break;
        case 29: SLOT(CSP29_2); break;
        case 34: SLOT(CSP34_3); break;
        default:
            rt::log::info("CESP");
            SLOT(FAP7c_1);
            break;
    }
}

#undef SLOT

MCOneImageSlots MCOneImageThreeChoicesGM::slotTable() const {
    MCOneImageSlots table;
    auto add = [&table](const char* name, const Slot& slot) {
        table.emplace_back(name, std::vector<const ScriptableMCOneImageChoices*>(slot.begin(), slot.end()));
    };
    add("FAP7a_1", FAP7a_1);
    add("FAP7a_2", FAP7a_2);
    add("FAP7b_1", FAP7b_1);
    add("FAP7b_4", FAP7b_4);
    add("FAP7c_1", FAP7c_1);
    add("FAP9_2", FAP9_2);
    add("FAP14_1", FAP14_1);
    add("FAP16_3", FAP16_3);
    add("FAP20_1", FAP20_1);
    add("FAP20_2", FAP20_2);
    add("FAP20_3", FAP20_3);
    add("FAP21_2", FAP21_2);
    add("FAP24_2", FAP24_2);
    add("FAP25_2", FAP25_2);
    add("FAP27_2", FAP27_2);
    add("FAP27_3", FAP27_3);
    add("FAP30b_1", FAP30b_1);
    add("FAP30c_1", FAP30c_1);
    add("FAP30d_1", FAP30d_1);
    add("FAP31_2", FAP31_2);
    add("CSP21_3", CSP21_3);
    add("CSP23_2", CSP23_2);
    add("CSP29_2", CSP29_2);
    add("CSP34_3", CSP34_3);
    return table;
}

}  // namespace dalawa
