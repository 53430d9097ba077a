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
  local jobs
  jobs="$(nproc)"
  [ "$jobs" -gt 6 ] && jobs=6  # a shared machine
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "$@"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}
