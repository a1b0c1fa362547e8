# The cards family: turning, flashing and matching cards and pictures. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/activities/cards/ImageMatchingBoard.cpp
  src/activities/cards/MatchingImageToImageGame.cpp
  src/activities/cards/MatchingTypeIllustrationsScene.cpp
  src/activities/cards/MatchingTypeScene.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/activities/cards/ImageMatchingTest.cpp
  tests/activities/cards/MatchingScriptsTest.cpp
)
