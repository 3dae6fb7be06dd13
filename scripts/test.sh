#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

export MESA_SHADER_CACHE_DISABLE=true
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=null
jobs=$(nproc)

# Each module includes only what its CMakeLists.txt declares (seconds, so it fails before the build).
python3 scripts/check-layering.py

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${WAKEFLIP_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWAKEFLIP_SANITIZE=ON -DWAKEFLIP_BENCH=OFF
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi

# The game itself must run its real loop headless.
build/app/wakeflip --headless --frames 600 --seed 1 --data-dir "$(mktemp -d)"

# A short soak: seeded autoplay runs in parallel processes; any crash, NaN or stuck run fails CI.
scripts/soak.sh 60 --races 2 --jobs "$jobs" --timeout 120
# SIGKILL inside saves and at random moments: the saved files stay readable and never fall behind.
scripts/killtest.sh 48 --seed 7 --jobs "$jobs"
