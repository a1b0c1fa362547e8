# Source lists, one group per part. Keep each list sorted.

set(DALAWA_RUNTIME_SOURCES
  src/platform/Application.cpp
  src/platform/Audio.cpp
  src/platform/Camera.cpp
  src/platform/ClipInfo.cpp
  src/platform/ContentFiles.cpp
  src/platform/DocumentBuilder.cpp
  src/platform/Engine.cpp
  src/platform/Event.cpp
  src/platform/Files.cpp
  src/platform/FolderLock.cpp
  src/platform/FramePacer.cpp
  src/platform/GameObject.cpp
  src/platform/Gradient.cpp
  src/platform/Input.cpp
  src/platform/InputField.cpp
  src/platform/JsonFile.cpp
  src/platform/Log.cpp
  src/platform/PackLoader.cpp
  src/platform/Physics2D.cpp
  src/platform/PictureInfo.cpp
  src/platform/Reflect.cpp
  src/platform/Render.cpp
  src/platform/RichText.cpp
  src/platform/Routine.cpp
  src/platform/SaveStore.cpp
  src/platform/Scene.cpp
  src/platform/Speech.cpp
  src/platform/Tween.cpp
  src/platform/UI.cpp
  src/platform/Utf8.cpp
  src/platform/headless/HeadlessBackend.cpp
)

# The app: one list file per part under cmake/sources/, and one per activity family under
# cmake/sources/activities/ (found by name), each naming its sources and its tests. A new activity
# touches only its family's file; a new family adds its own file.
set(DALAWA_APP_SOURCES)
set(DALAWA_APP_TESTS)
include(${CMAKE_CURRENT_LIST_DIR}/sources/core.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources/navigation.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources/shell.cmake)
file(GLOB DALAWA_FAMILY_LISTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sources/activities/*.cmake)
foreach(family_list IN LISTS DALAWA_FAMILY_LISTS)
  include(${family_list})
endforeach()

set(DALAWA_PROGRAM_SOURCES
  src/app/Automation.cpp
  src/app/CommandLine.cpp
  src/app/DeviceSync.cpp
  src/app/Program.cpp
  src/app/Report.cpp
  src/app/Schema.cpp
  src/app/SpokenTexts.cpp
  src/app/Validator.cpp
)

# The school's sync service, the class report and the sync client's HTTP transport: PostgreSQL's
# client library and cpp-httplib. The program loads them as a module (src/app/ClassSyncModule.cpp).
set(DALAWA_CLASS_SYNC_SOURCES
  src/app/ClassDatabase.cpp
  src/app/ClassReport.cpp
  src/app/SyncServer.cpp
  src/core/SyncHttp.cpp
)

set(DALAWA_SDL_SOURCES
  src/platform/sdl/SdlAudio.cpp
  src/platform/sdl/SdlBackend.cpp
  src/platform/sdl/SdlClipStream.cpp
  src/platform/sdl/SdlInput.cpp
  src/platform/sdl/SdlPainter.cpp
  src/platform/sdl/SdlRendererChoice.cpp
  src/platform/sdl/SdlText.cpp
)
