# Shared set-up for scripts/play, scripts/test and scripts/web: Debian packages, configure, build.
# Sourced, not run. CMAKE_BUILD_PARALLEL_LEVEL=N (CMake's own variable) limits every build to N jobs.

# What each use needs, and no more: a player builds the desktop game alone.
TOBIRA_PACKAGES_PLAY=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core
)
# The web game: the wasm core and the site (sounds as MP3, the font subset).
TOBIRA_PACKAGES_WEB=(
  cmake ninja-build python3 nlohmann-json3-dev fonts-dejavu-core
  emscripten lame python3-fonttools python3-brotli
)
# The tests: GoogleTest, Google Benchmark, a virtual display, the fuzzers' clang, the browsers'.
TOBIRA_PACKAGES_TEST=(
  "${TOBIRA_PACKAGES_PLAY[@]}" "${TOBIRA_PACKAGES_WEB[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  xvfb xauth xdotool
  clang-14 libclang-rt-14-dev clang-format-14
  chromium firefox-esr webkit2gtk-driver
  dpkg-dev lintian  # the .deb's test
)
# scripts/web --release: the command built without a window, to check the content.
TOBIRA_PACKAGES_CHECK=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev)
# scripts/format: the C++ formatter.
TOBIRA_PACKAGES_FORMAT=(clang-format-14)
# The .deb: Debian's packaging tools.
TOBIRA_PACKAGES_PACKAGE=("${TOBIRA_PACKAGES_PLAY[@]}" dpkg-dev lintian)

# tobira_install_packages play|web|test|package|format|check: installs what that use needs and is missing.
tobira_install_packages() {
  local wanted=()
  case "${1:-test}" in
    play) wanted=("${TOBIRA_PACKAGES_PLAY[@]}") ;;
    web) wanted=("${TOBIRA_PACKAGES_WEB[@]}") ;;
    test) wanted=("${TOBIRA_PACKAGES_TEST[@]}") ;;
    package) wanted=("${TOBIRA_PACKAGES_PACKAGE[@]}") ;;
    format) wanted=("${TOBIRA_PACKAGES_FORMAT[@]}") ;;
    check) wanted=("${TOBIRA_PACKAGES_CHECK[@]}") ;;
    *) echo "tobira_install_packages: unknown use $1" >&2; return 2 ;;
  esac
  # node and npm may come from elsewhere than Debian (NodeSource's nodejs holds npm).
  if [ "${1:-test}" = web ] || [ "${1:-test}" = test ]; then
    command -v node >/dev/null || wanted+=(nodejs)
  fi
  if [ "${1:-test}" = test ]; then
    command -v npm >/dev/null || wanted+=(npm)
  fi
  local missing=()
  for p in "${wanted[@]}"; do
    [[ " ${missing[*]} " == *" $p "* ]] && continue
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
