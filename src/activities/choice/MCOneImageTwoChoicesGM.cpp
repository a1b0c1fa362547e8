#include "activities/choice/MCOneImageTwoChoicesGM.h"

#include "platform/Log.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableMCOneImageTwoChoices)
void ScriptableMCOneImageTwoChoices::reflect(rt::TypeBuilder<ScriptableMCOneImageTwoChoices>&) {}

DALAWA_REGISTER(MCOneImageTwoChoicesGM)
void MCOneImageTwoChoicesGM::reflect(rt::TypeBuilder<MCOneImageTwoChoicesGM>& t) {
    t.field("FAP5_2", &MCOneImageTwoChoicesGM::FAP5_2);
    t.field("FAP5_3", &MCOneImageTwoChoicesGM::FAP5_3);
    t.field("FAP612", &MCOneImageTwoChoicesGM::FAP612);
    t.field("FAP615", &MCOneImageTwoChoicesGM::FAP615);
    t.field("FAP8_2", &MCOneImageTwoChoicesGM::FAP8_2);
    t.field("FAP11_1", &MCOneImageTwoChoicesGM::FAP11_1);
    t.field("FAP15_2", &MCOneImageTwoChoicesGM::FAP15_2);
    t.field("CSP3_1", &MCOneImageTwoChoicesGM::CSP3_1);
    t.field("CSP8_2", &MCOneImageTwoChoicesGM::CSP8_2);
    t.field("CSP9_4", &MCOneImageTwoChoicesGM::CSP9_4);
    t.field("CSP15_2", &MCOneImageTwoChoicesGM::CSP15_2);
    t.field("CSP32_3", &MCOneImageTwoChoicesGM::CSP32_3);
    t.field("CSP36_4", &MCOneImageTwoChoicesGM::CSP36_4);
    reflectCommon(t);
}

#define SLOT(name) choose(name, #name)

void MCOneImageTwoChoicesGM::AssetSetup() {
    const int lesson = lessonIndex();
    if (onFapTrack()) {
        switch (lesson) {
            case 8: SLOT(FAP8_2); break;
            case 11: SLOT(FAP11_1); break;
            case 15: SLOT(FAP15_2); break;
            case 612: SLOT(FAP612); break;
            case 615: SLOT(FAP615); break;
            case 5:
                if (visitCount() == 0) SLOT(FAP5_2);
                else SLOT(FAP5_3);
                break;
            default: SLOT(FAP5_3); break;
        }
        return;
    }
    switch (lesson) {
        case 3: SLOT(CSP3_1); break;
        case 8: SLOT(CSP8_2); break;
        case 9: SLOT(CSP9_4); break;
        case 15: SLOT(CSP15_2); break;
        case 32: SLOT(CSP32_3); break;
        case 36: SLOT(CSP36_4); break;
        default:
            rt::log::info("CESP");
            SLOT(CSP9_4);
            break;
    }
}

#undef SLOT

MCOneImageSlots MCOneImageTwoChoicesGM::slotTable() const {
    MCOneImageSlots table;
    auto add = [&table](const char* name, const Slot& slot) {
        table.emplace_back(name, std::vector<const ScriptableMCOneImageChoices*>(slot.begin(), slot.end()));
    };
    add("FAP5_2", FAP5_2);
    add("FAP5_3", FAP5_3);
    add("FAP612", FAP612);
    add("FAP615", FAP615);
    add("FAP8_2", FAP8_2);
    add("FAP11_1", FAP11_1);
    add("FAP15_2", FAP15_2);
    add("CSP3_1", CSP3_1);
    add("CSP8_2", CSP8_2);
    add("CSP9_4", CSP9_4);
    add("CSP15_2", CSP15_2);
    add("CSP32_3", CSP32_3);
    add("CSP36_4", CSP36_4);
    return table;
}

}  // namespace dalawa
