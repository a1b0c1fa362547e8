# The cards family: turning, flashing and matching cards and pictures. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/activities/cards/CardClickHandler.cpp
  src/activities/cards/CardObjectManager.cpp
  src/activities/cards/FlashingCardsGM.cpp
  src/activities/cards/ImageMatchingBoard.cpp
  src/activities/cards/MatchingImageToImageGame.cpp
  src/activities/cards/MatchingPairGame.cpp
  src/activities/cards/MatchingTypeIllustrationsScene.cpp
  src/activities/cards/MatchingTypeScene.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/activities/cards/CardScriptsTest.cpp
  tests/activities/cards/CardsValidateTest.cpp
  tests/activities/cards/FlashingCardsTest.cpp
  tests/activities/cards/ImageMatchingTest.cpp
  tests/activities/cards/MatchingPairGameTest.cpp
  tests/activities/cards/MatchingScriptsTest.cpp
)
