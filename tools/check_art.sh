#!/usr/bin/env bash
# Runs tools/make_art.py into a temporary folder and compares every file it writes,
# byte for byte, with the committed one in content/puzzle/assets; the committed
# generated folders may hold nothing the script does not write. Exit 77 (skipped)
# without python3.
set -euo pipefail
if ! command -v python3 >/dev/null 2>&1; then
  echo "check_art: python3 is missing: skipped"
  exit 77
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
assets="$root/content/puzzle/assets"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_art.py" --out "$out" >/dev/null
status=0
count=0
while IFS= read -r rel; do
  count=$((count + 1))
  if [ ! -f "$assets/$rel" ]; then
    echo "check_art: $rel is written by the script but not committed"
    status=1
  elif ! cmp -s "$out/$rel" "$assets/$rel"; then
    echo "check_art: $rel differs from what the script writes"
    status=1
  fi
done < <(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
# Everything in the folders the script writes comes from the script.
for dir in UIAtlas/NewSetting.spriteatlas Audio; do
  [ -d "$assets/$dir" ] || continue
  while IFS= read -r rel; do
    if [ ! -f "$out/$rel" ]; then
      echo "check_art: $rel is committed but not written by the script"
      status=1
    fi
  done < <(cd "$assets" && find "$dir" -type f | LC_ALL=C sort)
done
if [ "$count" -eq 0 ]; then
  echo "check_art: the script wrote nothing"
  status=1
fi
[ "$status" -eq 0 ] && echo "check_art: $count files match"
exit "$status"
