#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing dalawa need, if any is missing.
# Only the missing ones are installed and nothing else is upgraded; apt's own output goes to
# BUILD_DIR/logs/deps.log (BUILD_DIR defaults to build). Run as root, or as a user who may sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config python3 ccache
  nlohmann-json3-dev libutf8proc-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev
  libespeak-ng-dev
  libpq-dev libcpp-httplib-dev postgresql
  fonts-sil-andika fonts-dejavu-core
  xvfb xauth libxtst-dev
  python3-jsonschema
)
if [ "${DALAWA_WITH_CLANG:-0}" = 1 ]; then packages+=(clang libclang-rt-dev); fi  # libFuzzer and the sanitizers for clang
# The web build (tools/web.sh): the compiler, unpacking source packages, sqlite's generator, the browser.
if [ "${DALAWA_WITH_WEB:-0}" = 1 ]; then
  packages+=(emscripten dpkg-dev tcl chromium nodejs fonttools)
  # Some builds of Node.js bring npm along; Debian's own npm only where none came.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root, or install them with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

logs="${BUILD_DIR:-build}/logs"
mkdir -p "$logs"
log="$logs/deps.log"
: >"$log"
# Under `sudo bash tools/deps.sh` the folders belong to the user, so that the build can write there.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ]; then
  chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "${BUILD_DIR:-build}" "$logs" "$log"
fi

run_apt() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -q -y -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=300 "$@" >>"$log" 2>&1
}
failed() {
  echo "$1 failed; see $log" >&2
  tail -n 5 "$log" | sed 's/^/  /' >&2
  exit 1
}

count="${#missing[@]} package$([ ${#missing[@]} -eq 1 ] || echo s)"
echo "Installing $count: ${missing[*]}"
echo "Updating the package lists..."
run_apt update || failed "Updating the package lists"
echo "Downloading and installing (apt's output: $log)..."
run_apt install --no-upgrade --no-install-recommends "${missing[@]}" || failed "Installing packages"
echo "Installed $count."
