#!/bin/sh
# Rewrites tests/golden/expected/*.log from fresh runs of the golden scripts. Use it only when a
# change of behaviour is intended, and commit the new logs on their own.
#   tests/golden/update.sh [BUILD_DIR]   (default: build/release)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
cmake --build "$build" --target test_golden
POLYPOD_GOLDEN_UPDATE=1 "$build/tests/golden/test_golden"
git -C "$root" diff --stat -- tests/golden/expected
