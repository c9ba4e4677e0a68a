#!/usr/bin/env bash
# stable.sh BUILD_DIR DIR: every .htm page in DIR saved with Save As to A, A
# saved with Save As to B; prints each page where A and B differ, where a save
# fails or where quillfen_pagesave crashes, then a count. Exit status 1 when
# any page is listed. Work files go to $STABLE_KEEP if set (kept), else to a
# temporary folder (removed).
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: stable.sh BUILD_DIR DIR" >&2; exit 2; }
save="$1/tests/quillfen_pagesave"
[ -x "$save" ] || { echo "stable: no $save (build the tree first)" >&2; exit 2; }
if [ -n "${STABLE_KEEP:-}" ]; then
  work="$STABLE_KEEP"
  mkdir -p "$work"
else
  work="$(mktemp -d /tmp/quillfen-stable-XXXXXX)"
  trap 'rm -rf "$work"' EXIT
fi
total=0
bad=0
for page in "$2"/*.htm; do
  [ -f "$page" ] || continue
  total=$((total + 1))
  name="$(basename "$page" .htm)"
  a="$work/$name.a.htm"
  b="$work/$name.b.htm"
  rm -f "$a" "$b"
  timeout 60 "$save" save-as "$page" "$a" 2>"$work/$name.err"
  status=$?
  if [ $status -ne 0 ]; then
    echo "$page: first save failed (status $status)"
    bad=$((bad + 1))
    continue
  fi
  timeout 60 "$save" save-as "$a" "$b" 2>>"$work/$name.err"
  status=$?
  if [ $status -ne 0 ]; then
    echo "$page: second save failed (status $status)"
    bad=$((bad + 1))
  elif ! cmp -s "$a" "$b"; then
    echo "$page: second save differs"
    bad=$((bad + 1))
  fi
done
echo "$bad of $total pages unstable"
[ $bad -eq 0 ]
