#!/usr/bin/env bash
# Runs the Companion module's tests against the program named as $1, installing the module's
# packages from package-lock.json first when they are not there. Without Node.js and npm the tests
# are skipped, saying so.
set -euo pipefail
program=$1
cd "$(dirname "$0")"
for tool in node npm; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the Companion module's tests"; exit 77; }
done
if [ ! -d node_modules/@companion-module/base ] || [ ! -d node_modules/ws ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
LECTAVO_PROGRAM=$program exec node --test test/*.test.js
