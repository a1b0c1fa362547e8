# The choice family: activities where the child picks the right answer. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/activities/choice/HeadLocationsData.cpp
  src/activities/choice/MCOneImageChoicesGM.cpp
  src/activities/choice/MCOneImageThreeChoicesGM.cpp
  src/activities/choice/MCOneImageTwoChoicesGM.cpp
  src/activities/choice/MCOneQuestionImagesGM.cpp
  src/activities/choice/MCOneQuestionThreeImageGM.cpp
  src/activities/choice/MCOneQuestionTwoImageGM.cpp
  src/activities/choice/MCQuestionnaireChoicesGM.cpp
  src/activities/choice/MCQuestionnaireThreeChoicesGM.cpp
  src/activities/choice/MCQuestionnaireTwoChoicesGM.cpp
  src/activities/choice/MultipleChoiceIllustrationsScene.cpp
  src/activities/choice/MultipleChoiceOneImageScene.cpp
  src/activities/choice/ScriptableMultipleChoiceIllustrationsItems.cpp
  src/activities/choice/SelectTheCorrectImagesScene.cpp
  src/activities/choice/SpinTheWheelScene.cpp
  src/activities/choice/WheelDetection.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/activities/choice/MCOneImageChoicesTest.cpp
  tests/activities/choice/MCOneImageScriptsTest.cpp
  tests/activities/choice/MCOneQuestionImagesTest.cpp
  tests/activities/choice/MCOneQuestionScriptsTest.cpp
  tests/activities/choice/MCQuestionnaireChoicesTest.cpp
  tests/activities/choice/MultipleChoiceScenesTest.cpp
  tests/activities/choice/SelectTheCorrectImagesTest.cpp
  tests/activities/choice/SpinTheWheelTest.cpp
)
