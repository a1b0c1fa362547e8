# The browser build (configured by tools/web.sh with the WebAssembly toolchain): the same targets,
# with exceptions on, the bundled pack and font preloaded, and the page's storage for the data folder.
foreach(t dalawa_runtime dalawa_app dalawa_program dalawa_sdl dalawa)
  if(TARGET ${t})
    # On: the JSON reader and the standard library throw, and the code catches what it can handle.
    target_compile_options(${t} PRIVATE -fexceptions)
  endif()
endforeach()

file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
# The font for texts, preloaded at the path where the program looks for Andika (tools/web.sh gives
# it a copy of Andika cut down to the scripts the app writes in).
set(DALAWA_WEB_FONT "/usr/share/fonts/truetype/andika/Andika-Regular.ttf" CACHE FILEPATH "The font preloaded for texts")
set(dalawa_web_font_path "/usr/share/fonts/truetype/andika/Andika-Regular.ttf")
# A changed pack or font links the page's files again.
file(GLOB_RECURSE dalawa_web_pack CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/demo/*")
set_property(TARGET dalawa APPEND PROPERTY LINK_DEPENDS ${dalawa_web_pack} "${DALAWA_WEB_FONT}")
target_link_options(dalawa PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall]
  # Debian's SDL 2.26 calls these JavaScript helpers, which emcc adds only for its own SDL port;
  # through a response file, since CMake's link rule would double the dollar signs.
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  -lidbfs.js
  -lGL
  # SHELL: keeps each option with its value (CMake would drop the second "--preload-file").
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/demo@/content/demo"
  "SHELL:--preload-file ${DALAWA_WEB_FONT}@${dalawa_web_font_path}"
  "SHELL:--exclude-file *.md")
