#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as a package would and checks what a desktop finds
# there: the desktop entry and metainfo validate, each hicolor size is a PNG of that size, the
# entry's Exec starts the installed program, and its StartupWMClass is the class of the program's
# real windows. Usage: check_install.sh BUILD_DIR APP_ID VERSION ICON_SIZES...
set -euo pipefail
build=$1 id=$2 version=$3
shift 3
sizes=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }

DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
root=$work/root/usr
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
for f in "$root/bin/lectavo" "$desktop" "$metainfo" "$root/share/icons/hicolor/scalable/apps/$id.svg" \
         "$root/share/man/man1/lectavo.1.gz"; do
    [ -f "$f" ] || fail "${f#"$work/root"} is not installed"
done
[ -x "$root/bin/lectavo" ] || fail "the program is not executable"

if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || echo "desktop-file-validate says: $out"
    echo "ok - desktop-file-validate"
else
    skip "desktop-file-validate is missing (package desktop-file-utils)"
fi

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate found problems"
    echo "ok - appstreamcli validate --no-net"
else
    skip "appstreamcli is missing (package appstream)"
fi
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the metainfo does not name release $version"

# A PNG file starts with its 8-byte signature; the IHDR chunk then gives width and height as
# big-endian 32-bit numbers at bytes 16 and 20.
for size in "${sizes[@]}"; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$signature" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is not a PNG"
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
echo "ok - ${#sizes[@]} icon sizes checked"

# The entry's Exec, as a desktop runs it: through PATH, %f replaced by the argument.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "lectavo %f" ] || fail "Exec is '$exec_line'"
command_line=${exec_line//%f/--version}
printed=$(PATH=$root/bin:$PATH QT_QPA_PLATFORM=offscreen $command_line) || fail "'$command_line' ended with $?"
[ "$printed" = "Lectavo $version" ] || fail "'$command_line' printed '$printed', not 'Lectavo $version'"
echo "ok - Exec runs the installed program: $printed"

# The desktop groups windows under the entry whose StartupWMClass is their WM_CLASS class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
    cat > "$work/wmclass.sh" <<'SCENARIO'
set -euo pipefail
program=$1
export HOME=$2 XDG_CONFIG_HOME=$2/config
"$program" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name '^Lectavo 2.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "no main window"; exit 1; }
xprop -id "$id" WM_CLASS
SCENARIO
    unset QT_QPA_PLATFORM
    class_line=$(timeout 60 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 1280x800x24" bash "$work/wmclass.sh" "$root/bin/lectavo" "$work") \
        || fail "the installed program did not show its main window: $class_line"
    # WM_CLASS(STRING) = "lectavo", "Lectavo": instance, then class.
    class=$(sed -n 's/.*= ".*", "\(.*\)"$/\1/p' <<<"$class_line")
    if [ "$class" = "$wm_class" ]; then
        echo "ok - StartupWMClass=$wm_class matches the windows' $class_line"
    else
        fail "windows have WM_CLASS class '$class', the entry says StartupWMClass=$wm_class"
    fi
else
    skip "xvfb-run, xdotool and xprop are needed to compare StartupWMClass with the windows"
fi

[ "$failures" -eq 0 ] || exit 1
