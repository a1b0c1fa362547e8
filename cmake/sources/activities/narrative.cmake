# The narrative family: stories, steps, conversations and songs the child follows. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/activities/narrative/CharacterKid.cpp
  src/activities/narrative/CompleteTheSentenceScene.cpp
  src/activities/narrative/ConversationGameGM.cpp
  src/activities/narrative/ConversationScene.cpp
  src/activities/narrative/FAPFeedbackScene.cpp
  src/activities/narrative/InteractablePlacesScene.cpp
  src/activities/narrative/PresentationScene.cpp
  src/activities/narrative/QuestionsScript.cpp
  src/activities/narrative/ReflectionGM.cpp
  src/activities/narrative/SongWithLyricsGM.cpp
  src/activities/narrative/StepByStepScene.cpp
  src/activities/narrative/StoryScene.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/activities/narrative/ConversationTest.cpp
  tests/activities/narrative/NarrativeScriptsTest.cpp
  tests/activities/narrative/PresentationSceneTest.cpp
  tests/activities/narrative/ReflectionGMTest.cpp
  tests/activities/narrative/ResponseScenesTest.cpp
  tests/activities/narrative/ResponseScriptsTest.cpp
  tests/activities/narrative/SongWithLyricsGMTest.cpp
  tests/activities/narrative/StepByStepSceneTest.cpp
  tests/activities/narrative/StorySceneTest.cpp
)
