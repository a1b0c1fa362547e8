#!/usr/bin/env bash
# Builds the web site (tools/web.sh) and runs its end-to-end tests in headless Chromium
# (tests/web/run.mjs), with the desktop program in build/ as the guide that finds what to tap.
#   bash tools/web-test.sh [--shot FILE]   (--shot: a screenshot of the lesson's end, for docs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh
if [ ! -x "${BUILD_DIR:-build}/dalawa" ]; then BUILD_TARGETS=dalawa bash tools/build.sh; fi
echo "Installing the test driver (tests/web, from its lock file)..."
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
echo "Running the web tests in headless Chromium..."
node tests/web/run.mjs --program "${BUILD_DIR:-build}/dalawa" "$@"
