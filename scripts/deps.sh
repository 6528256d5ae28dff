# Sourced by ./play and ./check: makes sure the Debian packages the game needs
# are installed. As root it installs what is missing with apt-get; otherwise it
# prints the exact command to run and stops.
TRIMORPH_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libepoxy-dev libstb-dev libglm-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev
  default-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  # The offscreen video driver makes its GL and OpenGL ES 3.0 contexts through
  # EGL. SDL opens these by name at run time (nothing links them), so they are
  # named here rather than left to libsdl2-dev's dependencies.
  libegl1 libegl-mesa0 libgles2
)
# Only fuzz/run needs these: libFuzzer comes with clang's runtime libraries.
TRIMORPH_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ensure_deps() {
  local missing=()
  local p
  for p in "${TRIMORPH_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Trimorph needs these Debian packages first:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
}
