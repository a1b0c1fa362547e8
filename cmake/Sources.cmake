# Source lists, one group per part. Keep each list sorted.

set(DALAWA_RUNTIME_SOURCES
  src/platform/Application.cpp
  src/platform/Audio.cpp
  src/platform/Camera.cpp
  src/platform/ClipInfo.cpp
  src/platform/Content.cpp
  src/platform/Engine.cpp
  src/platform/Event.cpp
  src/platform/Files.cpp
  src/platform/GameObject.cpp
  src/platform/Input.cpp
  src/platform/Log.cpp
  src/platform/Physics2D.cpp
  src/platform/Reflect.cpp
  src/platform/Render.cpp
  src/platform/Routine.cpp
  src/platform/SaveStore.cpp
  src/platform/Scene.cpp
  src/platform/Tween.cpp
  src/platform/UI.cpp
)

set(DALAWA_APP_SOURCES
  src/app/AppTypes.cpp
)

set(DALAWA_PROGRAM_SOURCES
  src/app/Placeholder.cpp
  src/app/Schema.cpp
  src/app/Validator.cpp
)

set(DALAWA_SDL_SOURCES
  src/platform/sdl/SdlAudio.cpp
  src/platform/sdl/SdlBackend.cpp
  src/platform/sdl/SdlPainter.cpp
  src/platform/sdl/SdlText.cpp
)
