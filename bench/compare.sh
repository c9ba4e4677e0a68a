#!/usr/bin/env bash
# Quillfen beside libxml2 on the same page files, as a user would compare
# them: whole processes, wall time net of each program's start-up, several
# rounds, minimum and median. Builds the release benchmarks, generates the
# pages, installs libxml2-utils when xmllint is missing, then prints
#   - read + write (xmllint --html FILE > OUT) and read alone
#     (xmllint --html --noout FILE) for a generated 5 MB page and a real-like
#     page near 1 MB, with the ratio xmllint / Quillfen (2.00 = twice as fast);
#   - peak resident memory net of start-up, in bytes per input byte;
#   - read + write per MB from 100 KB to 10 MB (the cost must stay linear);
#   - the view's open and lay-out, relayout after a resize and Save As for
#     1, 5 and 10 MB pages on the offscreen platform;
#   - one keystroke on a page of 100 and of 10,000 paragraphs.
#
# Usage: bench/compare.sh [ROUNDS]   (default 5; JOBS=n sets the build's -j,
# BUILD=dir the build folder, default build-bench beside bench/)
set -euo pipefail

ROUNDS=${1:-5}
JOBS=${JOBS:-6}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
WORK=$(mktemp -d /tmp/quillfen-compare.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# The offscreen platform wants a runtime folder; a private one keeps it quiet.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

if ! command -v xmllint >/dev/null; then
    echo "installing libxml2-utils for xmllint"
    as_root=""
    [ "$(id -u)" -eq 0 ] || as_root=sudo
    $as_root apt-get install -y libxml2-utils >/dev/null ||
        { $as_root apt-get update >/dev/null && $as_root apt-get install -y libxml2-utils >/dev/null; }
fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target measure_page bench_typing >/dev/null
DRIVER=$BUILD/bench/measure_page

# ---- the pages ----
MB=$((1024 * 1024))
"$DRIVER" generate $((100 * 1024)) "$WORK/gen-100k.htm"
"$DRIVER" generate $MB "$WORK/gen-1m.htm"
"$DRIVER" generate $((5 * MB)) "$WORK/gen-5m.htm"
"$DRIVER" generate $((10 * MB)) "$WORK/gen-10m.htm"
printf '<p>x</p>\n' >"$WORK/tiny.htm"

# A real-like page near 1 MB: the bodies of the program's own hand-written
# help pages, one after the other until the page is big enough, with their
# target names made unique per copy, in a head as editors write one, with
# CR LF line ends as pages made on other systems have.
make_real_page() {
    local out=$1 copy=0
    {
        printf '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\n'
        printf '<html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">\n'
        printf '<title>Collected help</title>\n</head>\n<body bgcolor="#FFFFFF" text="#000000">\n'
    } >"$out"
    while [ "$(stat -c %s "$out")" -lt $((870 * 1024)) ] && [ $copy -lt 1000 ]; do
        copy=$((copy + 1))
        for page in "$ROOT"/help/*.htm; do
            sed -e '0,/<body[^>]*>/Id' -e '/<\/body>/I,$d' \
                -e "s/name=\"\([^\"]*\)\"/name=\"\1_$copy\"/g" "$page" >>"$out"
        done
    done
    printf '</body>\n</html>\n' >>"$out"
    sed -i 's/$/\r/' "$out"
}
make_real_page "$WORK/real-1m.htm"

# ---- timing ----
# run OUTFILE CMD...: runs CMD once; appends "wall_us peak_kb cpu_us" to
# OUTFILE (cpu: user + system, in steps of 10 ms).
run() {
    local record=$1
    shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M %U %S' -o "$WORK/rss" "$@" >/dev/null
    end=$(date +%s%N)
    tail -n 1 "$WORK/rss" | awk -v w=$(((end - start) / 1000)) '{ printf "%d %d %d\n", w, $1, ($2 + $3) * 1000000 }' >>"$record"
}

# min and median of column COL (1 wall time in microseconds, 2 peak KB, 3 CPU
# time in microseconds) of FILE.
stat_of() {
    sort -n -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%d %d\n", v[1], m }'
}

# measure_round NAME CMD...: one run of CMD recorded under NAME.
measure_round() {
    local name=$1
    shift
    run "$WORK/$name.rec" "$@"
}

cases=(
    "xml-parse|xmllint --html --noout @IN"
    "xml-rw|sh -c 'xmllint --html @IN >@OUT'"
    "qf-read|$DRIVER read @IN"
    "qf-rw|$DRIVER readwrite @IN @OUT"
)
files="tiny gen-100k gen-1m gen-5m gen-10m real-1m"

echo "measuring: $ROUNDS rounds of every program on every file; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$ROUNDS"); do
    for file in $files; do
        for entry in "${cases[@]}"; do
            name=${entry%%|*}
            cmd=${entry#*|}
            cmd=${cmd//@IN/$WORK/$file.htm}
            cmd=${cmd//@OUT/$WORK/out-$name.htm}
            eval "measure_round $name-$file $cmd"
        done
    done
done

# net_ms NAME FILE WHICH [COL]: the min (WHICH 1) or median (2) of the wall
# time (COL 1, the default) or CPU time (COL 3) of NAME on FILE, less the
# program's start-up (its minimum on the tiny page).
net_ms() {
    local name=$1 file=$2 which=$3 col=${4:-1} base value
    base=$(stat_of "$WORK/$name-tiny.rec" "$col" | cut -d' ' -f1)
    value=$(stat_of "$WORK/$name-$file.rec" "$col" | cut -d' ' -f"$which")
    awk -v v="$value" -v b="$base" 'BEGIN { d = (v - b) / 1000; if (d < 0.01) d = 0.01; printf "%.1f", d }'
}
net_kb() {
    local name=$1 file=$2 base value
    base=$(stat_of "$WORK/$name-tiny.rec" 2 | cut -d' ' -f1)
    value=$(stat_of "$WORK/$name-$file.rec" 2 | cut -d' ' -f1)
    echo $((value - base))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "Read + write and read alone, ms net of start-up (min / median of $ROUNDS)"
printf '%-10s %-10s %17s %17s %13s\n' page task xmllint quillfen "ratio min/med"
for file in gen-5m real-1m gen-1m; do
    for pair in "read+write xml-rw qf-rw" "read xml-parse qf-read"; do
        set -- $pair
        xmin=$(net_ms "$2" $file 1)
        xmed=$(net_ms "$2" $file 2)
        qmin=$(net_ms "$3" $file 1)
        qmed=$(net_ms "$3" $file 2)
        printf '%-10s %-10s %8s / %-6s %8s / %-6s %6s / %s\n' $file "$1" "$xmin" "$xmed" "$qmin" "$qmed" \
            "$(ratio "$xmin" "$qmin")" "$(ratio "$xmed" "$qmed")"
    done
done

echo
echo "The same in CPU time (user + system), which a busy machine disturbs less"
printf '%-10s %-10s %17s %17s %13s\n' page task xmllint quillfen "ratio min/med"
for file in gen-5m real-1m; do
    for pair in "read+write xml-rw qf-rw" "read xml-parse qf-read"; do
        set -- $pair
        xmin=$(net_ms "$2" $file 1 3)
        xmed=$(net_ms "$2" $file 2 3)
        qmin=$(net_ms "$3" $file 1 3)
        qmed=$(net_ms "$3" $file 2 3)
        printf '%-10s %-10s %8s / %-6s %8s / %-6s %6s / %s\n' $file "$1" "$xmin" "$xmed" "$qmin" "$qmed" \
            "$(ratio "$xmin" "$qmin")" "$(ratio "$xmed" "$qmed")"
    done
done

echo
echo "Peak resident memory net of start-up (read alone; read + write)"
for file in gen-5m real-1m; do
    bytes=$(stat -c %s "$WORK/$file.htm")
    for name in xml-parse qf-read xml-rw qf-rw; do
        kb=$(net_kb $name $file)
        printf '%-10s %-10s %8d KB  %6.1f bytes per input byte\n' $file $name "$kb" \
            "$(awk -v k="$kb" -v b="$bytes" 'BEGIN { print k * 1024 / b }')"
    done
done

echo
echo "Read + write per MB of page (median, net of start-up): linear when flat"
for file in gen-100k gen-1m gen-5m gen-10m; do
    bytes=$(stat -c %s "$WORK/$file.htm")
    ms=$(net_ms qf-rw $file 2)
    printf '%-10s %9d bytes %8s ms %8.1f ms/MB\n' $file "$bytes" "$ms" \
        "$(awk -v m="$ms" -v b="$bytes" -v mb=$MB 'BEGIN { print m * mb / b }')"
done

echo
echo "The view on the offscreen platform, ms (min / median of $ROUNDS)"
printf '%-8s %17s %17s %17s %10s\n' page "open + lay out" "relayout" "save as" "peak MB"
for file in gen-1m gen-5m gen-10m; do
    : >"$WORK/view-$file.rec"
    for round in $(seq "$ROUNDS"); do
        "$DRIVER" view "$WORK/$file.htm" "$WORK/out-view.htm" >>"$WORK/view-$file.rec"
    done
    field() {
        sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$WORK/view-$file.rec" | sort -n |
            awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                  printf "%8.1f / %-6.1f", v[1], m }'
    }
    peak=$(sed -n 's/.*peak_kb=\([0-9]*\) start_kb=\([0-9]*\).*/\1 \2/p' "$WORK/view-$file.rec" |
        awk '{ d = $1 - $2; if (NR == 1 || d < m) m = d } END { printf "%.0f", m / 1024 }')
    printf '%-8s %s %s %s %10s\n' $file "$(field open_ms)" "$(field relayout_ms)" "$(field saveas_ms)" "$peak"
done

echo
echo "One keystroke (Google Benchmark, CPU time)"
"$BUILD/bench/bench_typing" --benchmark_filter=BM_TypeCharacter --benchmark_min_time=0.2 \
    2>/dev/null | grep BM_
