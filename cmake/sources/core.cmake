# Core: managers, lesson flow and lesson cards, session log and save files, easing, settings,
# version. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/core/AudioManager.cpp
  src/core/ExtendedLerp.cpp
  src/core/GameManager.cpp
  src/core/Journal.cpp
  src/core/JournalReport.cpp
  src/core/LanguageLabel.cpp
  src/core/LoadingManager.cpp
  src/core/PelkoGameSettings.cpp
  src/core/PlayerNameVoices.cpp
  src/core/PlayerRecordFiles.cpp
  src/core/PlayerRecords.cpp
  src/core/Players.cpp
  src/core/SceneCatalogue.cpp
  src/core/ScriptableFlow.cpp
  src/core/SelectionCard.cpp
  src/core/SessionRecords.cpp
  src/core/SingletonManager.cpp
  src/core/SyncClient.cpp
  src/core/SyncHttp.cpp
  src/core/VersionManager.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/core/FlowTest.cpp
  tests/core/JournalReportTest.cpp
  tests/core/JournalTest.cpp
  tests/core/LanguageLabelTest.cpp
  tests/core/ManagersTest.cpp
  tests/core/NavigationTest.cpp
  tests/core/PlayersTest.cpp
  tests/core/SaveTest.cpp
  tests/core/SceneCatalogueTest.cpp
  tests/core/SettingsTest.cpp
  tests/core/SyncClientTest.cpp
)
