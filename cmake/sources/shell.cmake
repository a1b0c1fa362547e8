# The activity shell: what every activity shares (content records, instructions and guide, end and
# feedback panels, shuffle, the activity browser). Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/shell/ActivityContext.cpp
  src/shell/ActivityEnd.cpp
  src/shell/ActivityEndPanel.cpp
  src/shell/ActivityInformationScene.cpp
  src/shell/AnswerFeedback.cpp
  src/shell/ContentRecords.cpp
  src/shell/ContentSlots.cpp
  src/shell/CornerLanguage.cpp
  src/shell/CornerPlayers.cpp
  src/shell/CornerReport.cpp
  src/shell/CornerSchool.cpp
  src/shell/SlotTables.cpp
  src/shell/DebuggingGM.cpp
  src/shell/FeedbackManager.cpp
  src/shell/GrownUpsCorner.cpp
  src/shell/GrownUpsGate.cpp
  src/shell/GuideHandler.cpp
  src/shell/HoldToHear.cpp
  src/shell/InstructionsManager.cpp
  src/shell/Shuffler.cpp
  src/shell/TrackColour.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/shell/ContentSlotsTest.cpp
  tests/shell/DebuggingTest.cpp
  tests/shell/GrownUpsCornerTest.cpp
  tests/shell/GrownUpsGateTest.cpp
  tests/shell/HoldToHearTest.cpp
  tests/shell/ShellTest.cpp
)
