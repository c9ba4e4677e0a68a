#!/usr/bin/env bash
# judge.sh [BUILD_DIR] [PAGE...]: every page of tests/data/pages (or the pages
# named) opened and saved by quillfen_pagesave, judged against the original
# in headless Chromium with the shared round-trip judge; prints a table.
#   text, tags, pixels: the judge's checks of the original against its Save As;
#                       "pass+g" where the only element more is the writer's
#                       own generator META
#   save=as:            Save over the page gives the bytes of Save As
#   again:              the saved page opened and saved again gives itself
# Needs chromium, imagemagick and Node.js on the machine; it is not run by CTest.
# Exit status 1 when any page fails a check. Work files stay in $JUDGE_KEEP if set.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../build}"
[ $# -gt 0 ] && shift
save="$build/tests/quillfen_pagesave"
judge="${ROUNDTRIP_JUDGE:-/work/shared/tools/roundtrip/compare.sh}"
[ -x "$save" ] || { echo "judge: no $save (build the tree first)" >&2; exit 2; }
[ -x "$judge" ] || { echo "judge: no $judge (set ROUNDTRIP_JUDGE)" >&2; exit 2; }
pages=("$@")
[ ${#pages[@]} -eq 0 ] && pages=("$here"/../data/pages/*.htm)
work="${JUDGE_KEEP:-$(mktemp -d /tmp/quillfen-judge-XXXXXX)}"
mkdir -p "$work"

verdict() { [ "$1" = true ] && echo pass || echo FAIL; }
failed=0
printf '%-22s %-5s %-6s %-14s %-9s %-5s\n' page text tags pixels save=as again
for page in "${pages[@]}"; do
  name="$(basename "$page" .htm)"
  dir="$work/$name"
  rm -rf "$dir" && mkdir -p "$dir"
  # The pictures and the other files beside the page go with it.
  find "$(dirname "$page")" -maxdepth 1 -type f ! -name '*.htm' -exec cp {} "$dir" \;
  cp "$page" "$dir/original.htm"
  cp "$page" "$dir/saved.htm"
  status=ok
  "$save" save-as "$dir/original.htm" "$dir/saved-as.htm" 2>"$dir/save-as.err" || status=error
  "$save" save "$dir/saved.htm" 2>"$dir/save.err" || status=error
  cp "$dir/saved-as.htm" "$dir/again.htm"
  "$save" save "$dir/again.htm" 2>"$dir/again.err" || status=error
  same=pass; cmp -s "$dir/saved.htm" "$dir/saved-as.htm" || same=FAIL
  again=pass; cmp -s "$dir/again.htm" "$dir/saved-as.htm" || again=FAIL
  "$judge" --quiet --json "$dir/judge.json" "$dir/original.htm" "$dir/saved-as.htm" \
    >"$dir/judge.txt" 2>&1
  if [ -s "$dir/judge.json" ]; then
    read -r text tags pixels < <(node -e '
      const r = require(process.argv[1]);
      const d = r.tags.differences || [];
      const generator = d.length === 1 && d[0].tag === "meta" && d[0].b === d[0].a + 1;
      const tags = r.tags.equal ? "true" : generator ? "generator" : "false";
      console.log(r.text.equal, tags, r.pixels.pass + ":" + r.pixels.fraction.toFixed(4));
    ' "$dir/judge.json")
    text="$(verdict "$text")"
    if [ "$tags" = generator ] && grep -q '<META NAME = "GENERATOR"' "$dir/saved-as.htm"; then
      tags=pass+g
    else
      tags="$(verdict "$tags")"
    fi
    pixels="$( [ "${pixels%%:*}" = true ] && echo pass || echo "FAIL ${pixels#*:}")"
  else
    text=error tags=error pixels=error
  fi
  [ "$status" = ok ] || same="$same(box)"
  printf '%-22s %-5s %-6s %-14s %-9s %-5s\n' "$name" "$text" "$tags" "$pixels" "$same" "$again"
  case "$text $tags $pixels $same $again" in *FAIL*|*error*|*box*) failed=1 ;; esac
done
echo "work files: $work"
exit $failed
