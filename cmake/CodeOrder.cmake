# The functions the program runs up to its first screen, placed together at the start of its code.
#
# The kernel maps a program's code in blocks of 64 kB around each page it first touches, so a start
# that runs a few functions from every source file keeps nearly all of the code resident. Compiled
# with one section per function and linked by lld in the order of cmake/startup-order.txt (written
# by tools/code-order.sh from a run to the first screen), the start's functions share a few blocks.
# A name the file lists that the program no longer has is skipped, and a function it does not list
# stays where the linker puts it; the order changes where code sits, never what it does.
#
# Off where it does not apply (the web build, the sanitizer and fuzz builds) or without lld.
option(DALAWA_CODE_ORDER "Place the functions the start runs together (needs lld)" ON)

set(DALAWA_CODE_ORDER_FILE "${CMAKE_SOURCE_DIR}/cmake/startup-order.txt")
set(DALAWA_CODE_ORDER_ACTIVE OFF)
if(DALAWA_CODE_ORDER AND NOT EMSCRIPTEN AND NOT DALAWA_SANITIZE AND NOT DALAWA_FUZZ
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" DALAWA_HAVE_LLD)
  if(NOT DALAWA_HAVE_LLD)
    message(STATUS "Start-up code order: off (lld not found; apt-get install lld)")
  elseif(NOT EXISTS "${DALAWA_CODE_ORDER_FILE}")
    message(STATUS "Start-up code order: off (no ${DALAWA_CODE_ORDER_FILE})")
  else()
    set(DALAWA_CODE_ORDER_ACTIVE ON)
    message(STATUS "Start-up code order: cmake/startup-order.txt, linked by lld")
    add_compile_options(-ffunction-sections)
  endif()
endif()

# Links target with lld in the start-up order, where that is on.
function(dalawa_order_code target)
  if(NOT DALAWA_CODE_ORDER_ACTIVE)
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${DALAWA_CODE_ORDER_FILE}"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${DALAWA_CODE_ORDER_FILE}")
endfunction()
