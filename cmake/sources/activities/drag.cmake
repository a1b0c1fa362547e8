# The drag family: activities where the child drags items onto targets. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/activities/drag/DragItemHandler.cpp
  src/activities/drag/DragToBasketGM.cpp
  src/activities/drag/DragToBasketHandler.cpp
  src/activities/drag/DragToColumnHandler.cpp
  src/activities/drag/DragToColumnPair.cpp
  src/activities/drag/DragToColumns.cpp
  src/activities/drag/DragToColumnsScene.cpp
  src/activities/drag/DragToFieldsBodyPartsScene.cpp
  src/activities/drag/DragToTheBasketScene.cpp
  src/activities/drag/DraggingHandler.cpp
  src/activities/drag/DraggingPair.cpp
  src/activities/drag/LineHandler.cpp
  src/activities/drag/LineHandlerEnd.cpp
  src/activities/drag/MatchLinesManager.cpp
  src/activities/drag/OrganizeGame.cpp
  src/activities/drag/OrganizeHandler.cpp
  src/activities/drag/OrganizeItemsHandler.cpp
  src/activities/drag/OrganizeTheItemsGM.cpp
  src/activities/drag/OrganizeTheWordsGM.cpp
  src/activities/drag/OrganizeWordsHandler.cpp
  src/activities/drag/ScrabbleAnswerData.cpp
  src/activities/drag/ScrabbleGameHandler.cpp
  src/activities/drag/ScrabbleGameManager.cpp
  src/activities/drag/ScrabbleScrollHandler.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/activities/drag/DragHandlersTest.cpp
  tests/activities/drag/DragScriptsTest.cpp
  tests/activities/drag/DragValidateTest.cpp
  tests/activities/drag/MatchLinesScriptsTest.cpp
  tests/activities/drag/MatchLinesTest.cpp
  tests/activities/drag/OrganizeScriptsTest.cpp
  tests/activities/drag/OrganizeTest.cpp
  tests/activities/drag/ScrabbleGameTest.cpp
  tests/activities/drag/ScrabbleScriptsTest.cpp
)
