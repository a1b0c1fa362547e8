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
  src/platform/headless/HeadlessBackend.cpp
)

set(DALAWA_APP_SOURCES
  src/core/AudioManager.cpp
  src/core/ExtendedLerp.cpp
  src/core/GameManager.cpp
  src/core/LoadingManager.cpp
  src/core/ScriptableFlow.cpp
  src/core/SessionRecords.cpp
  src/core/SingletonManager.cpp
  src/navigation/NavigationManager.cpp
  src/navigation/SelectionCard.cpp
  src/shell/ContentRecords.cpp
  src/shell/Shuffler.cpp
)

set(DALAWA_PROGRAM_SOURCES
  src/app/Automation.cpp
  src/app/CommandLine.cpp
  src/app/Program.cpp
  src/app/Schema.cpp
  src/app/Validator.cpp
)

set(DALAWA_SDL_SOURCES
  src/platform/sdl/SdlAudio.cpp
  src/platform/sdl/SdlBackend.cpp
  src/platform/sdl/SdlPainter.cpp
  src/platform/sdl/SdlText.cpp
)
