#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UBSan and runs
# each for a fixed number of inputs from its seed corpus: the pages the tests
# read and write back (tests/data/reader, tests/data/roundtrip) for the page
# target, fuzz/corpus/NAME for the others.
# New inputs go to a scratch folder, never into the corpus; a failing input is
# left in the build folder as crash-*, leak-* or timeout-*.
#   fuzz/run.sh [runs]        (default 2000 inputs per target)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-2000}
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DQUILLFEN_FUZZ=ON -DQUILLFEN_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_page fuzz_image fuzz_settings
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in page image settings; do
    mkdir -p "$scratch/$target"
    if [ "$target" = page ]; then
        seeds=("$here/tests/data/reader" "$here/tests/data/roundtrip")
    else
        seeds=("$here/fuzz/corpus/$target")
    fi
    echo "fuzz_$target: $runs inputs"
    (cd "$build" && QT_QPA_PLATFORM=offscreen "./fuzz/fuzz_$target" -runs="$runs" -seed=1 \
        -timeout=10 -rss_limit_mb=4096 "$scratch/$target" "${seeds[@]}")
done
