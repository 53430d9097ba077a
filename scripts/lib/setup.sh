# Shared set-up for scripts/test and scripts/play: Debian packages, configure, build.
# Sourced, not run.

TOBIRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  xvfb xauth xdotool
  clang-14 libclang-rt-14-dev
  emscripten
  chromium lame python3-fonttools python3-brotli
)
# node and npm may come from elsewhere than Debian (NodeSource's nodejs holds npm).
command -v node >/dev/null || TOBIRA_PACKAGES+=(nodejs)
command -v npm >/dev/null || TOBIRA_PACKAGES+=(npm)
# Only the tests and benchmarks need these; `tobira_install_packages play` leaves them out.
TOBIRA_TEST_ONLY_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool chromium npm)

tobira_install_packages() {
  local missing=()
  for p in "${TOBIRA_PACKAGES[@]}"; do
    [ "${1:-}" = play ] && [[ " ${TOBIRA_TEST_ONLY_PACKAGES[*]} " == *" $p "* ]] && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "tobira: installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# tobira_build PRESET [TARGET...]: configure and build with that preset (every target by default).
tobira_build() {
  local preset="$1"
  shift
  cmake --preset "$preset" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}
