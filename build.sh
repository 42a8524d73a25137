#!/usr/bin/env bash
# Lectavo's one entry point: installs what is missing, configures, builds, then runs or tests.
#   ./build.sh run      build and start Lectavo
#   ./build.sh test     build and run the whole test suite through ctest; extra words go to
#                       ctest (./build.sh test -R promptwindow)
#   ./build.sh build    build only
#   ./build.sh package  build without tests and make the Debian package (lectavo_<version>_<arch>.deb)
# Environment: BUILD_TYPE (Debug, Release, RelWithDebInfo; default RelWithDebInfo),
#              BUILD_DIR (default build), SANITIZE=1 for an address + undefined-behaviour build,
#              RECONFIGURE=1 to run CMake again on an existing build folder.
set -euo pipefail
cd "$(dirname "$0")"

command_name=${1:-run}
shift || true

# The DOCX and ODT readers need libzip; the remote control Qt's HTTP server and WebSockets and
# libqrencode; the voice follower Qt Multimedia, PocketSphinx with its en-us model and espeak-ng;
# its benchmark and end-to-end check the LibriVox reading in PocketSphinx's test data. The
# end-to-end suite needs two window managers (openbox, xfwm4), tint2, imagemagick and xclip, and
# for two screens Xorg's dummy driver and xrandr; the voice tests espeak-ng and sox to make
# readings; the phone page's test chromium with its driver and selenium; the install and package
# tests the validators, dpkg-shlibdeps and lintian.
packages=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libzip-dev
          libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation
          qt6-httpserver-dev qt6-websockets-dev libqrencode-dev liblo-tools librtmidi-dev jackd2
          qt6-multimedia-dev libpocketsphinx-dev libsphinxbase-dev libspeexdsp-dev pocketsphinx-en-us pocketsphinx-testdata libespeak-ng-dev espeak-ng
          xvfb xserver-xorg-video-dummy xauth xdotool x11-utils x11-xserver-utils openbox xfwm4 tint2 imagemagick xclip sox
          chromium chromium-driver python3-selenium
          desktop-file-utils appstream dpkg-dev file lintian clang-format)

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

configure_and_build() {   # extra arguments go to the first configuration
    local build_type=${BUILD_TYPE:-RelWithDebInfo}
    local dir=${BUILD_DIR:-build}
    local sanitize=OFF
    [ "${SANITIZE:-0}" = 1 ] && sanitize=ON
    if [ ! -f "$dir/build.ninja" ] || [ "${RECONFIGURE:-0}" = 1 ]; then
        local launcher=()
        # ccache, when the machine has it, makes rebuilds in several checkouts cheap.
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DLECTAVO_SANITIZE="$sanitize" "${launcher[@]}" "$@"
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
    package)
        install_missing
        # A build folder of its own, without the tests; optimised with -O2 -g and stripped when
        # packed, as Debian builds its own packages.
        export BUILD_DIR=${BUILD_DIR:-build-package}
        configure_and_build -DBUILD_TESTING=OFF
        (cd "$BUILD_DIR" && cpack -G DEB)
        ls "$BUILD_DIR"/lectavo_*.deb
        ;;
    *)
        echo "usage: $0 run|test|build|package" >&2
        exit 2
        ;;
esac
