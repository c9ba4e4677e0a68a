#!/usr/bin/env bash
# Sets up a Debian machine for Quillfen, builds it, then starts the editor
# ("./build.sh run") or runs every test ("./build.sh test").
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev
          libjpeg62-turbo-dev libgif-dev libtiff-dev libhunspell-dev hunspell-en-us
          fonts-liberation2 fonts-dejavu-core libgtest-dev libgmock-dev clang-format-14
          clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

mode=${1:-run}
build=build
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --parallel "$(nproc)"

case "$mode" in
run)
    exec "$build/quillfen"
    ;;
test)
    cd "$build"
    exec ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
