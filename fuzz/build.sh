#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (outside the normal build) and, with "run",
# fuzzes the RTF reader seeded from an RTF corpus copied into a scratch folder:
#   fuzz/build.sh                 build only
#   fuzz/build.sh run [SECONDS]   build, then fuzz (default 1800 s); CORPUS=dir of .rtf seeds
#   fuzz/build.sh remote [SECONDS]  build, then fuzz the remote control's message parser, seeded
#                                   from fuzz/remote-seeds
#   fuzz/build.sh wav [SECONDS]     build, then fuzz the WAV reader of the voice follower's
#                                   recordings, seeded from fuzz/wav-seeds (PCM 8/16/24 bit,
#                                   float, mu-law, mono and stereo)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$dir/build.ninja" ]; then
    CXX=clang++ cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" --parallel 2

if [ "${1:-}" = run ]; then
    seconds=${2:-1800}
    seeds=${CORPUS:-../shared/rtf-corpus}
    work=${FUZZ_WORK:-/tmp/lectavo-fuzz}
    mkdir -p "$work/corpus" "$work/artifacts"
    # Seeds are copied to scratch space: the fuzzer adds files to its corpus folder.
    find "$seeds" -name '*.rtf' -size -256k -exec cp -n {} "$work/corpus/" \;
    target=$(realpath "$dir/rtf_reader_fuzz")
    cd "$work" # the fuzzer writes its job log into the current folder
    QT_QPA_PLATFORM=offscreen "$target" "$work/corpus" \
        -artifact_prefix="$work/artifacts/" -max_len=262144 -timeout=10 -rss_limit_mb=4096 \
        -max_total_time="$seconds" -jobs=1 -workers=1 -print_final_stats=1
fi

if [ "${1:-}" = remote ]; then
    seconds=${2:-1800}
    work=${FUZZ_WORK:-/tmp/lectavo-fuzz-remote}
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -n fuzz/remote-seeds/* "$work/corpus/"
    target=$(realpath "$dir/remote_message_fuzz")
    cd "$work"
    "$target" "$work/corpus" -dict="$OLDPWD/fuzz/remote.dict" \
        -artifact_prefix="$work/artifacts/" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -max_total_time="$seconds" -jobs=1 -workers=1 -print_final_stats=1
fi

if [ "${1:-}" = wav ]; then
    seconds=${2:-1800}
    work=${FUZZ_WORK:-/tmp/lectavo-fuzz-wav}
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -n fuzz/wav-seeds/* "$work/corpus/"
    target=$(realpath "$dir/wav_reader_fuzz")
    cd "$work"
    "$target" "$work/corpus" -artifact_prefix="$work/artifacts/" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -max_total_time="$seconds" -jobs=1 -workers=1 -print_final_stats=1
fi
