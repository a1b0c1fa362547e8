# Navigation: tagged buttons (their tests are in tests/core/NavigationTest.cpp) and the player picker.
# Keep sorted.
list(APPEND DALAWA_APP_SOURCES
  src/navigation/CurrentPlayerBadge.cpp
  src/navigation/NavigationManager.cpp
  src/navigation/PlayerPicker.cpp
)
list(APPEND DALAWA_APP_TESTS
  tests/navigation/PlayerPickerTest.cpp
)
