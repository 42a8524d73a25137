#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (outside the normal build) and, with "run",
# fuzzes the RTF reader seeded from an RTF corpus copied into a scratch folder:
#   fuzz/build.sh                 build only
#   fuzz/build.sh run [SECONDS]   build, then fuzz (default 1800 s); CORPUS=dir of .rtf seeds
#   fuzz/build.sh remote [SECONDS]  build, then fuzz the remote control's message parser, seeded
#                                   from fuzz/remote-seeds
#   fuzz/build.sh host [SECONDS]    build, then fuzz the remote's Host and Origin rule, seeded
#                                   from fuzz/remote-host-seeds
#   fuzz/build.sh osc [SECONDS]     build, then fuzz the OSC packet parser, seeded from
#                                   fuzz/osc-seeds
#   fuzz/build.sh wav [SECONDS]     build, then fuzz the WAV reader of the voice follower's
#                                   recordings, seeded from fuzz/wav-seeds (PCM 8/16/24 bit,
#                                   float, mu-law, mono and stereo)
#   fuzz/build.sh docx [SECONDS]    build, then fuzz the DOCX reader, seeded from fuzz/docx-seeds
#                                   (the fidelity corpus's packages and their parts, and a small
#                                   file of every construct the reader knows)
#   fuzz/build.sh odt [SECONDS]     the same for the ODT reader, from fuzz/odt-seeds
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$dir/build.ninja" ]; then
    CXX=clang++ cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" --parallel 2

# fuzz TARGET WORK SECONDS [OPTION...]: runs TARGET on the seeds already copied into WORK/corpus,
# keeping what it finds in WORK/artifacts. The fuzzer adds files to its corpus folder and writes its
# job log into the current folder, so both are scratch space, never the seeds themselves.
fuzz() {
    local target work=$2 seconds=$3
    target=$(realpath "$dir/$1")
    shift 3
    cd "$work"
    QT_QPA_PLATFORM=offscreen "$target" "$work/corpus" -artifact_prefix="$work/artifacts/" -timeout=10 \
        -max_total_time="$seconds" -jobs=1 -workers=1 -print_final_stats=1 "$@"
}

# scratch WORK: makes WORK's corpus and artifacts folders and says WORK.
scratch() {
    mkdir -p "$1/corpus" "$1/artifacts"
    echo "$1"
}

case "${1:-}" in
    run)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz}")
        find "${CORPUS:-../shared/rtf-corpus}" -name '*.rtf' -size -256k -exec cp -n {} "$work/corpus/" \;
        # Files with bookmarks, one of them written by LibreOffice.
        cp -n tests/script/fixtures/*.rtf "$work/corpus/"
        fuzz rtf_reader_fuzz "$work" "${2:-1800}" -max_len=262144 -rss_limit_mb=4096
        ;;
    remote)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz-remote}")
        cp -n fuzz/remote-seeds/* "$work/corpus/"
        fuzz remote_message_fuzz "$work" "${2:-1800}" -dict="$PWD/fuzz/remote.dict" -max_len=8192 -rss_limit_mb=2048
        ;;
    host)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz-host}")
        cp -n fuzz/remote-host-seeds/* "$work/corpus/"
        fuzz remote_host_fuzz "$work" "${2:-1800}" -max_len=4096 -rss_limit_mb=2048
        ;;
    osc)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz-osc}")
        cp -n fuzz/osc-seeds/* "$work/corpus/"
        # Allocation stacks kept for every one of millions of small packets fill the sanitizer's
        # stack store until the memory limit ends the run; a finding is rerun with them on.
        export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
        fuzz osc_packet_fuzz "$work" "${2:-1800}" -dict="$PWD/fuzz/osc.dict" -max_len=8192 -rss_limit_mb=2048
        ;;
    wav)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz-wav}")
        cp -n fuzz/wav-seeds/* "$work/corpus/"
        fuzz wav_reader_fuzz "$work" "${2:-1800}" -max_len=65536 -rss_limit_mb=2048
        ;;
    docx | odt)
        work=$(scratch "${FUZZ_WORK:-/tmp/lectavo-fuzz-$1}")
        cp -n "fuzz/$1-seeds/"* "$work/corpus/"
        fuzz "$1_reader_fuzz" "$work" "${2:-1800}" -max_len=131072 -rss_limit_mb=2048
        ;;
esac
