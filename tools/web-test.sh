#!/usr/bin/env bash
# Builds the web site (tools/web.sh) and runs its end-to-end tests in headless Chromium
# (tests/web/run.mjs).
#   bash tools/web-test.sh [--shot FILE] [--verbose]
#   (--shot: a screenshot of the played lesson, for docs; --verbose: the page's console too)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh
echo "Installing the test driver (tests/web, from its lock file)..."
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
echo "Running the web tests in headless Chromium..."
node tests/web/run.mjs "$@"
