#!/usr/bin/env bash
# Lectavo's one entry point: installs what is missing, configures, builds, then runs or tests.
#   ./build.sh run      build and start Lectavo
#   ./build.sh test     build and run the whole test suite through ctest
#   ./build.sh build    build only
# Environment: BUILD_TYPE (Debug, Release, RelWithDebInfo; default RelWithDebInfo),
#              BUILD_DIR (default build), SANITIZE=1 for an address + undefined-behaviour build.
set -euo pipefail
cd "$(dirname "$0")"

command_name=${1:-run}
shift || true

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
          libgl-dev fonts-dejavu-core fonts-liberation xvfb xauth xdotool x11-utils)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local build_type=${BUILD_TYPE:-RelWithDebInfo}
    local dir=${BUILD_DIR:-build}
    local sanitize=OFF
    [ "${SANITIZE:-0}" = 1 ] && sanitize=ON
    if [ ! -f "$dir/build.ninja" ] || [ "${RECONFIGURE:-0}" = 1 ]; then
        local launcher=()
        # ccache, when the machine has it, makes rebuilds in several checkouts cheap.
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DLECTAVO_SANITIZE="$sanitize" "${launcher[@]}"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}

case "$command_name" in
    run)
        install_missing
        configure_and_build
        exec "${BUILD_DIR:-build}/src/lectavo" "$@"
        ;;
    test)
        install_missing
        configure_and_build
        cd "${BUILD_DIR:-build}"
        ctest --output-on-failure --parallel "$(nproc)" "$@"
        ;;
    build)
        install_missing
        configure_and_build
        ;;
    *)
        echo "usage: $0 run|test|build" >&2
        exit 2
        ;;
esac
