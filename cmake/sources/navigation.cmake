# Navigation: tagged buttons (their tests are in tests/core/NavigationTest.cpp). Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/navigation/CurrentPlayerBadge.cpp
  src/navigation/NavigationManager.cpp
)
