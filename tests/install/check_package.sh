#!/usr/bin/env bash
# Builds the Debian package from the build folder, as ./build.sh package does, and checks it:
# its name and control fields, dependencies computed from the binary, its files, and lintian
# reporting no errors. Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (packages cmake, dpkg-dev, file)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/lectavo_${version}_${arch}.deb
[ -f "$deb" ] || { fail "cpack made $(ls "$work"/*.deb 2>/dev/null), not ${deb##*/}"; exit 1; }
echo "ok - ${deb##*/}"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = lectavo ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = video ] || fail "Section is $(field Section)"
[[ "$(field Maintainer)" == *@lectavo.example.org\> ]] || fail "Maintainer is $(field Maintainer)"
depends=$(field Depends)
# dpkg-shlibdeps names the libraries the binary links, with the versions its symbols need.
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
    [[ "$depends" == *"$library ("* ]] || fail "Depends lacks $library: $depends"
done
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no long part"
echo "ok - control fields; Depends: $depends"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/lectavo ./usr/share/applications/org.example.Lectavo.desktop \
         ./usr/share/metainfo/org.example.Lectavo.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/org.example.Lectavo.png \
         ./usr/share/icons/hicolor/scalable/apps/org.example.Lectavo.svg ./usr/share/doc/lectavo/copyright \
         ./usr/share/man/man1/lectavo.1.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
echo "ok - the package holds the program, its entry, icons, metainfo, manual and copyright"

if command -v lintian >/dev/null; then
    # lintian refuses to run as root unless told; the package is only read.
    report=$(lintian --allow-root --tag-display-limit 0 "$deb" 2>&1 || true)
    echo "$report"
    if grep -q '^E: ' <<<"$report"; then
        fail "lintian reports errors"
    else
        echo "ok - lintian reports no errors"
    fi
else
    echo "SKIP: lintian is missing (package lintian)"
fi
[ "$failures" -eq 0 ] || exit 1
