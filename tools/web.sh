#!/usr/bin/env bash
# Builds dalawa for the browser: the libraries (once, from Debian's source packages, cached outside the
# source tree), the program as WebAssembly, and build-web/site/, a folder any static web server serves.
#   bash tools/web.sh            builds build-web/site/
#   bash tools/web.sh --serve    builds, then serves the site on 127.0.0.1 and prints its address
#   bash tools/web.sh --libs     builds (or finds) the libraries only, and prints their folder
# DALAWA_WEB_LIBS names the library cache (default ${XDG_CACHE_HOME:-~/.cache}/dalawa/web-libs);
# BUILD_JOBS the number of compiler jobs; WEB_PORT the port for --serve (default 8026);
# DALAWA_UNITY=ON compiles the program's sources in batches (a third of the compile time, as CI does).
# The full output goes to build-web/logs/web.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build_dir="${WEB_BUILD_DIR:-build-web}"
mkdir -p "$build_dir/logs"
build_dir="$(cd "$build_dir" && pwd)"
log="$build_dir/logs/web.log"
: >"$log"
jobs="${BUILD_JOBS:-$(nproc)}"
serve=0
libs_only=0
for a in "$@"; do
  case "$a" in
  --serve) serve=1 ;;
  --libs) libs_only=1 ;;
  -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option $a (see --help)" >&2; exit 2 ;;
  esac
done

fail() {
  echo "web.sh: $1; see $log" >&2
  grep -m 5 -i -E "error|fatal" "$log" | sed 's/^/  /' >&2 || tail -n 5 "$log" | sed 's/^/  /' >&2
  exit 1
}
say() { echo "$*" | tee -a "$log"; }

DALAWA_WITH_WEB=1 bash tools/deps.sh
# Debian's emcc runs its JavaScript tools with the system's Node.js modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export EM_FROZEN_CACHE=1
# The program's objects go to the compiler cache that tools/build.sh uses (outside the clone); under
# CI=true a fresh clone in another folder hits it too.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dalawa/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
if [ "${CI:-}" = true ]; then export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"; fi

# ---- the libraries ----------------------------------------------------------------------------

# The source packages, one per library; the cache key is their Debian versions with the compiler's
# and this recipe's, so a new Debian version or a changed recipe builds again.
sources=(libsdl2 libsdl2-image libsdl2-ttf freetype libogg libvorbis sqlite3 utf8proc)
recipe_version=3
apt_state="$(mktemp -d "${TMPDIR:-/tmp}/dalawa-web-apt.XXXXXX")"
work=""
cleanup() {
  rm -rf "$apt_state"
  [ -n "$work" ] && rm -rf "$work"
  return 0
}
trap cleanup EXIT

# apt with a private source list of deb-src entries for the suites the system already uses: nothing
# is added to the system's own sources, and the folder goes when the script ends.
apt_private() {
  local tool="$1"
  shift
  "$tool" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_state/parts" \
    -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User="$(id -un)" -q "$@"
}
prepare_sources() {
  mkdir -p "$apt_state/parts" "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
  local found=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    grep -q '^URIs:.*debian' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_state/parts/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_state/parts/sources.list"
    found=1
  fi
  [ "$found" = 1 ] || fail "no Debian apt source found to take the source packages from"
  apt_private apt-get update >>"$log" 2>&1 || fail "reading the source package lists"
}

prepare_sources
versions=""
for s in "${sources[@]}"; do
  v="$(apt_private apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)"
  [ -n "$v" ] || fail "no source package $s"
  versions+="$s=$v "
done
emcc_version="$(emcc --version 2>/dev/null | head -n 1)"
key="$(printf '%s|%s|%s' "$versions" "$emcc_version" "$recipe_version" | sha256sum | cut -c1-16)"
libs_root="${DALAWA_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/dalawa/web-libs}"
prefix="$libs_root/$key"

# Compiles the named C files of one library in parallel into an archive: compile_lib NAME DIR FLAGS -- FILES
compile_lib() {
  local name="$1" dir="$2"
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local objs="$work/obj/$name"
  mkdir -p "$objs"
  printf '%s\n' "$@" | CC_FLAGS="${flags[*]}" OBJS="$objs" SRC="$dir" xargs -P "$jobs" -I{} sh -c \
    'o="$OBJS/$(echo "${1#./}" | tr / _).o"; emcc -O2 -w $CC_FLAGS -c "$SRC/$1" -o "$o" || { echo "failed: $1"; exit 255; }' _ {} \
    >>"$log" 2>&1 || fail "compiling $name"
  emar rcs "$prefix.part/lib/lib$name.a" "$objs"/*.o >>"$log" 2>&1 || fail "archiving $name"
}

build_libs() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/dalawa-web-libs.XXXXXX")"
  rm -rf "$prefix.part"
  mkdir -p "$prefix.part/lib/pkgconfig" "$prefix.part/include/SDL2"
  local inc="$prefix.part/include"
  say "Downloading the source packages: $versions"
  (cd "$work" && apt_private apt-get source "${sources[@]}") >>"$log" 2>&1 || fail "downloading the source packages"
  src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

  say "Building SDL2..."
  local sdl
  sdl="$(src libsdl2)"
  cp "$sdl"/include/*.h "$inc/SDL2/"
  local files=()
  local d
  (cd "$sdl/src" && ls ./*.c atomic/*.c audio/*.c cpuinfo/*.c dynapi/*.c events/*.c file/*.c haptic/*.c \
    joystick/*.c joystick/virtual/*.c locale/*.c misc/*.c power/*.c render/*.c render/software/*.c \
    render/opengles2/*.c sensor/*.c stdlib/*.c thread/*.c timer/*.c video/*.c video/yuv2rgb/*.c \
    video/emscripten/*.c video/dummy/*.c audio/emscripten/*.c audio/dummy/*.c audio/disk/*.c \
    filesystem/emscripten/*.c joystick/emscripten/*.c power/emscripten/*.c locale/emscripten/*.c \
    misc/emscripten/*.c timer/unix/*.c thread/generic/*.c haptic/dummy/*.c sensor/dummy/*.c \
    loadso/dlopen/*.c main/dummy/*.c 2>/dev/null) >"$work/sdl-files" || true
  mapfile -t files <"$work/sdl-files"
  compile_lib SDL2 "$sdl/src" "-I$sdl/include" "-I$sdl/src" -- "${files[@]}"

  say "Building freetype..."
  local ft
  ft="$(src freetype)"
  # Only what TrueType fonts need: no bitmap-only or PostScript fonts (gzip for WOFF, with its own zlib).
  cat >"$work/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  compile_lib freetype "$ft/src" -DFT2_BUILD_LIBRARY "-DFT_CONFIG_MODULES_H=\"$work/ftmodule.h\"" "-I$ft/include" -- \
    base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbbox.c base/ftglyph.c base/ftbitmap.c \
    base/ftstroke.c base/ftsynth.c base/ftmm.c truetype/truetype.c sfnt/sfnt.c smooth/smooth.c \
    autofit/autofit.c psnames/psnames.c gzip/ftgzip.c

  say "Building SDL2_ttf..."
  local ttf
  ttf="$(src libsdl2-ttf)"
  compile_lib SDL2_ttf "$ttf" "-I$inc/SDL2" "-I$ft/include" -DTTF_USE_HARFBUZZ=0 -- SDL_ttf.c
  cp "$ttf/SDL_ttf.h" "$inc/SDL2/"

  say "Building SDL2_image..."
  local img
  img="$(src libsdl2-image)"
  # PNG and JPEG through the bundled stb_image; PNG saved through the bundled miniz.
  compile_lib SDL2_image "$img" "-I$inc/SDL2" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG -DLOAD_BMP -DSDL_IMAGE_SAVE_PNG=1 -- \
    $(cd "$img" && ls IMG*.c | grep -v IMG_WIC)
  cp "$img/SDL_image.h" "$inc/SDL2/"

  say "Building libogg and libvorbis..."
  local ogg vorbis
  ogg="$(src libogg)"
  vorbis="$(src libvorbis)"
  mkdir -p "$inc/ogg" "$inc/vorbis"
  cp "$ogg"/include/ogg/ogg.h "$ogg"/include/ogg/os_types.h "$inc/ogg/"
  cat >"$inc/ogg/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
  compile_lib ogg "$ogg/src" "-I$inc" -- bitwise.c framing.c
  cp "$vorbis"/include/vorbis/codec.h "$vorbis"/include/vorbis/vorbisfile.h "$inc/vorbis/"
  compile_lib vorbis "$vorbis/lib" "-I$inc" "-I$vorbis/include" "-I$vorbis/lib" -- \
    mdct.c smallft.c block.c envelope.c window.c lsp.c lpc.c analysis.c synthesis.c psy.c info.c floor1.c \
    floor0.c res0.c mapping0.c registry.c codebook.c sharedbook.c lookup.c bitrate.c
  compile_lib vorbisfile "$vorbis/lib" "-I$inc" "-I$vorbis/include" -- vorbisfile.c

  say "Building sqlite3..."
  local sq
  sq="$(src sqlite3)"
  # The single-file amalgamation, generated with the host's compiler and tclsh.
  (cd "$sq" && make -f Makefile.linux-gcc TOP="$sq" BCC=gcc TCC=gcc sqlite3.c) >>"$log" 2>&1 || fail "making sqlite3.c"
  # No threads and no shared memory in a page: no mutexes, and the rollback journal instead of WAL.
  compile_lib sqlite3 "$sq" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -- sqlite3.c
  cp "$sq/sqlite3.h" "$inc/"

  say "Building utf8proc..."
  local u
  u="$(src utf8proc)"
  compile_lib utf8proc "$u" -DUTF8PROC_STATIC -- utf8proc.c
  cp "$u/utf8proc.h" "$inc/"

  # The JSON library is headers only: the system's copy, from Debian's nlohmann-json3-dev.
  cp -r /usr/include/nlohmann "$inc/"

  # pkg-config files naming the archives by path: a plain -lSDL2_image would make emcc take its own
  # port, which it downloads.
  pc() {
    printf 'Name: %s\nDescription: %s for the web build\nVersion: %s\nCflags: %s\nLibs: %s\n' \
      "$1" "$1" "$2" "$3" "$4" >"$prefix.part/lib/pkgconfig/$1.pc"
  }
  local L="$prefix/lib" I="$prefix/include"
  pc sdl2 2.26 "-I$I/SDL2 -D_REENTRANT" "$L/libSDL2.a"
  pc SDL2_image 2.6 "-I$I/SDL2" "$L/libSDL2_image.a"
  pc SDL2_ttf 2.20 "-I$I/SDL2" "$L/libSDL2_ttf.a $L/libfreetype.a"
  pc vorbisfile 1.3.7 "-I$I" "$L/libvorbisfile.a $L/libvorbis.a $L/libogg.a"
  pc sqlite3 3.40 "-I$I" "$L/libsqlite3.a"
  pc libutf8proc 2.8 "-I$I -DUTF8PROC_STATIC" "$L/libutf8proc.a"
  echo "$versions" >"$prefix.part/VERSIONS"
  rm -rf "$prefix"
  mv "$prefix.part" "$prefix"
  rm -rf "$work"
  work=""
}

if [ -f "$prefix/VERSIONS" ]; then
  say "Libraries: $prefix (built before)"
else
  mkdir -p "$libs_root"
  start=$SECONDS
  build_libs
  say "Libraries built in $((SECONDS - start)) s: $prefix"
fi
if [ "$libs_only" = 1 ]; then
  echo "$prefix"
  exit 0
fi

# ---- the program ------------------------------------------------------------------------------

cmake_dir="$build_dir/cmake"
mkdir -p "$cmake_dir/find"
# The JSON library (headers only) for CMake's find_package, from the library folder.
cat >"$cmake_dir/find/nlohmann_jsonConfig.cmake" <<CMAKE
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
CMAKE
printf 'set(PACKAGE_VERSION 3)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' >"$cmake_dir/find/nlohmann_jsonConfigVersion.cmake"
toolchain="$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# A new library folder: configure afresh, since CMake keeps what pkg-config said before.
if [ "$(cat "$cmake_dir/libs" 2>/dev/null)" != "$prefix" ]; then rm -f "$cmake_dir/CMakeCache.txt"; fi
echo "$prefix" >"$cmake_dir/libs"
# The font: Andika cut down to the Latin scripts (with their accents, punctuation and arrows) and
# every character the pack's texts hold; the rest of it (Cyrillic, mostly) is a third of the download.
font_src=/usr/share/fonts/truetype/andika/Andika-Regular.ttf
font="$build_dir/font/Andika-Regular.ttf"
mkdir -p "$build_dir/font"
find content/demo -name '*.json' -exec cat {} + >"$build_dir/font/pack-text.txt"
pyftsubset "$font_src" --output-file="$font.part" --layout-features='*' --text-file="$build_dir/font/pack-text.txt" \
  --unicodes="U+0000-024F,U+0300-036F,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+25A0-25FF" \
  >>"$log" 2>&1 || fail "cutting down the font"
# Written only when it changed, so that the program is not linked again for nothing.
if cmp -s "$font.part" "$font"; then rm "$font.part"; else mv "$font.part" "$font"; fi
say "Configuring the program..."
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" cmake -S "$root" -B "$cmake_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DDALAWA_UNITY="${DALAWA_UNITY:-OFF}" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DCMAKE_C_FLAGS_MINSIZEREL="-Oz -DNDEBUG" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
  -DDALAWA_TESTS=OFF -DDALAWA_BENCH=OFF -DDALAWA_SPEECH=OFF -DDALAWA_CLASS_SYNC=OFF \
  -Dnlohmann_json_DIR="$cmake_dir/find" -DDALAWA_WEB_FONT="$font" >>"$log" 2>&1 || fail "configuring the program"
say "Building the program..."
start=$SECONDS
cmake --build "$cmake_dir" --target dalawa -j "$jobs" >>"$log" 2>&1 || fail "building the program"
say "Program built in $((SECONDS - start)) s"

# ---- the site ---------------------------------------------------------------------------------

site="$build_dir/site"
rm -rf "$site.part"
mkdir -p "$site.part"
cp "$cmake_dir"/dalawa.js "$cmake_dir"/dalawa.wasm "$cmake_dir"/dalawa.data "$site.part/"
cp web/index.html web/page.js web/manifest.webmanifest web/icon.svg web/icon-192.png web/icon-512.png "$site.part/"
# The offline cache is named after what it holds, so that a new build replaces it.
build_id="$(cd "$site.part" && cat ./* | sha256sum | cut -c1-12)"
sed "s/@BUILD@/$build_id/" web/sw.js >"$site.part/sw.js"
rm -rf "$site"
mv "$site.part" "$site"
raw=$(cat "$site"/* | wc -c)
gz=$(for f in "$site"/*; do gzip -9 -c "$f"; done | wc -c)
say "Site: $site ($((raw / 1024)) KiB, $((gz / 1024)) KiB gzipped)"

if [ "$serve" = 1 ]; then
  port="${WEB_PORT:-8026}"
  echo "Serving dalawa on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
fi
