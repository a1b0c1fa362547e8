# The cards family: turning, flashing and matching cards and pictures. Keep sorted.
list(APPEND DALAWA_APP_SOURCES
)
list(APPEND DALAWA_APP_TESTS
)
