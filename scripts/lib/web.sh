# The web build: configure and build the wasm core with Debian's Emscripten. Sourced, not run.
# tobira_build_web [BUILD_DIR] [TARGET...]: BUILD_DIR defaults to build/web; every target by default.

tobira_build_web() {
  local dir="${1:-build/web}"
  [ $# -gt 0 ] && shift
  # Debian's emcc needs Debian's node modules (acorn) when another node comes first on PATH.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  if [ ! -f "$dir/build.ninja" ]; then
    emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
  fi
  # CMAKE_BUILD_PARALLEL_LEVEL limits it as it does every build; else six at most (each em++ of
  # the whole-program link is large).
  local jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
  if [ -z "$jobs" ]; then
    jobs="$(nproc)"
    [ "$jobs" -gt 6 ] && jobs=6
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "$@"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}
