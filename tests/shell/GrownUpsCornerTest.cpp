// The grown-ups' corner on the demo pack: it opens only through its gate, it numbers lessons as
// the cards do, and it keeps the school's sync address and key.
#include "../core/AppFixture.h"
#include "core/GameManager.h"
#include "core/SyncClient.h"
#include "shell/GrownUpsCorner.h"
#include "shell/GrownUpsGate.h"

namespace dalawa::testing {
namespace {

class GrownUpsCornerTest : public AppFixture {
protected:
    std::filesystem::path packDir() const override { return std::string(DALAWA_SOURCE_DIR) + "/content/demo"; }
    void open() {
        engine().scenes().loadSceneAsync(std::string("GrownUps"));
        advance(1.5);
    }
    // The gate's right digit, as GrownUpsGateTest plays it through the real input path.
    void throughTheGate() {
        run("tap #GrownUpsGate");
        advance(1);
        ASSERT_EQ(scene(), "GrownUpsGate");
        run("hold Canvas/Gate/HoldStep/Hold 3.2");
        const auto gates = engine().findAllOfType<GrownUpsGate>();
        ASSERT_EQ(gates.size(), 1u);
        GrownUpsGate* gate = gates.front();
        run("tap text:\"" + std::to_string(gate->number()) + "\"");
        advance(1.5);
    }
};

TEST_F(GrownUpsCornerTest, TheSchoolsAddressAndKeyAreCheckedKeptAndHandedToTheSyncClient) {
    std::vector<SyncSettings> heard;
    setSyncSettingsListener([&](const SyncSettings& s) { heard.push_back(s); });
    throughTheGate();
    ASSERT_EQ(scene(), "GrownUps");
    GrownUpsCorner* corner = engine().findAllOfType<GrownUpsCorner>().front();
    GameManager::instance->GameLanguage(0);  // the texts below are the English ones
    run("tap Canvas/Corner/School");
    ASSERT_TRUE(corner->syncDialog->activeInHierarchy());
    const struct {
        const char* address;
        const char* key;
        const char* error;  // empty: kept
    } cases[] = {
        {"https://school.local", "7QKD-M2XA-9RTW-4HNE-C8VB", "That address does not look right"},
        {"", "7QKD-M2XA-9RTW-4HNE-C8VB", "That address does not look right"},
        {"192.168.1.20:8750", "7QKD", "Type the whole key"},
        {" 192.168.1.20:8750 ", "7qkd m2xa 9rtw 4hne c8vb", ""},
    };
    for (const auto& c : cases) {
        corner->syncAddressField->setText(c.address);
        corner->syncKeyField->setText(c.key);
        run("tap Canvas/Corner/Sync/Box/Save");
        if (*c.error) {
            EXPECT_NE(corner->syncError->text().find(c.error), std::string::npos) << c.address << " " << c.key;
            EXPECT_FALSE(std::filesystem::exists(dataDir() / SyncSettings::kFileName));
            EXPECT_TRUE(heard.empty());
        }
    }
    EXPECT_FALSE(corner->syncDialog->activeInHierarchy());
    std::string error;
    const std::optional<SyncSettings> kept = loadSyncSettings(dataDir(), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->address, "http://192.168.1.20:8750");
    EXPECT_EQ(kept->key, "7QKDM2XA9RTW4HNEC8VB");
    EXPECT_EQ(kept->deviceId, GameManager::instance->journal()->deviceId());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].key, kept->key);
    EXPECT_EQ(corner->statusText->text(), "This device sends its progress to http://192.168.1.20:8750");
    // Opened again: the address as kept, and the key never shown.
    run("tap Canvas/Corner/School");
    EXPECT_EQ(corner->syncAddressField->text(), "http://192.168.1.20:8750");
    EXPECT_EQ(corner->syncKeyField->text(), "");
    run("tap Canvas/Corner/Sync/Box/Cancel");
    EXPECT_FALSE(corner->syncDialog->activeInHierarchy());
    setSyncSettingsListener(nullptr);
}

TEST_F(GrownUpsCornerTest, WithoutTheGatesPassItGoesBackToTheFirstScene) {
    GrownUpsGate::consumePass();  // a pass another test left in the process
    rt::LogCapture logs;
    open();
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(logs.containsError("opens only through its gate"));
}

TEST_F(GrownUpsCornerTest, APassOpensItOnce) {
    throughTheGate();
    EXPECT_EQ(scene(), "GrownUps");
    EXPECT_FALSE(GrownUpsGate::passed());  // taken by the corner
    open();  // a second opening without the gate
    EXPECT_EQ(scene(), "Start");
}

TEST(GrownUpsCornerText, LessonsAreNumberedAsOnTheirCardsAndPlaceholdersFilled) {
    EXPECT_EQ(GrownUpsCorner::lessonNumber(9), "9");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(601), "6.1");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(702), "7.2");
    EXPECT_EQ(GrownUpsCorner::lessonNumber(3005), "30.5");
    // A value that holds its own placeholder is not filled again.
    EXPECT_EQ(GrownUpsCorner::fill("{name} and {name}", "name", "{name}x"), "{name}x and {name}x");
}

}  // namespace
}  // namespace dalawa::testing
