#!/usr/bin/env bash
# Runs the phone-page check on a fresh virtual display. Usage: run_phone_page.sh PYTHON SCRIPT PROGRAM
set -euo pipefail
python=$1 script=$2 program=$3
for tool in xvfb-run chromium chromedriver; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the phone page's check"; exit 77; }
done
"$python" -c 'import selenium' 2>/dev/null || { echo "SKIP: python3-selenium is needed for the phone page's check"; exit 77; }
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
timeout 170 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 1280x800x24" "$python" "$script" "$program"
