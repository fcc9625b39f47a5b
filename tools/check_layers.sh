#!/usr/bin/env bash
# The layer check: derives the include edges between the framework's folders from
# the sources and fails on any edge the table below does not allow. A folder is a
# top-level folder, except inside core/, where each subfolder is its own folder
# ("core" alone stands for the files directly in core/). The table is the one
# description of the folders' direction: each folder's library links the
# top-level folders its line names (cmake/gf_library.cmake reads it from here).
#   tools/check_layers.sh [source root]     checks the tree (default: this repository)
#   tools/check_layers.sh --self-test       plants an upward include in a temporary
#                                           copy and shows that the check fails on it
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# In a line "folder: targets", a target "core" allows every core folder except
# core/startup, which wires every folder together at start-up.
read -r -d '' ALLOWED <<'TABLE' || true
platform:
core/base: platform
core/log: platform core/base
core/util: platform core/base core/log
core/events: platform core/base core/log core/util
core/settings: platform core/base core/log core/util core/events
core/lifecycle: platform core/base core/log core/util core/events core/settings
core/registry: platform core/base core/log core/util core/events core/settings core/lifecycle
core/fsm: platform core/base core/log core/util core/events core/registry
core: platform core/base core/lifecycle core/log core/util core/events core/settings core/registry core/fsm
serialization: platform core
data: platform core serialization
resources: platform core serialization data
ui: platform core serialization data resources sdk
media: platform core serialization data resources
sdk: platform core serialization data
ads_analytics: platform core serialization data resources ui sdk
net: platform core serialization data resources ui sdk ads_analytics
debugger: platform core serialization data resources ui sdk ads_analytics
game: platform core serialization data resources ui media sdk ads_analytics net debugger
core/startup: platform core serialization data resources ui media sdk ads_analytics net debugger game
app: platform core serialization data resources ui media sdk ads_analytics net debugger game core/startup
tools: platform core serialization data resources
TABLE

# The folder of a path relative to the root ("core/util/X.h" -> core/util).
folder_of() {
  local path="$1" top rest
  top="${path%%/*}"
  if [ "$top" != core ]; then echo "$top"; return; fi
  rest="${path#core/}"
  case "$rest" in
    */*) echo "core/${rest%%/*}" ;;
    *) echo core ;;
  esac
}

allowed_targets() {
  printf '%s\n' "$ALLOWED" | awk -v f="$1" -F: '$1 == f { print $2; found = 1 } END { if (!found) exit 1 }'
}

is_allowed() {
  local from="$1" to="$2" targets t
  [ "$from" = "$to" ] && return 0
  targets="$(allowed_targets "$from")" || return 1
  for t in $targets; do
    [ "$t" = "$to" ] && return 0
    if [ "$t" = core ] && [ "${to%%/*}" = core ] && [ "$to" != core/startup ]; then return 0; fi
  done
  return 1
}

check_tree() {
  local root="$1" status=0 file inc from to seen=""
  local folders
  folders="$(printf '%s\n' "$ALLOWED" | awk -F: 'NF { split($1, p, "/"); print p[1] }' | sort -u)"
  while IFS= read -r file; do
    from="$(folder_of "$file")"
    if ! allowed_targets "$from" >/dev/null; then
      echo "layers: $file: folder '$from' is not in the table"
      status=1
      continue
    fi
    while IFS= read -r inc; do
      [ -n "$inc" ] || continue
      printf '%s\n' "$folders" | grep -qx "${inc%%/*}" || continue
      to="$(folder_of "$inc")"
      if ! is_allowed "$from" "$to"; then
        echo "layers: $file includes \"$inc\": $from -> $to is not allowed"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$root/$file")
  done < <(cd "$root" && for f in $folders; do
             [ -d "$f" ] && find "$f" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \)
           done | sort)
  return $status
}

self_test() {
  local tmp
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' RETURN
  for f in platform core serialization; do cp -r "$ROOT/$f" "$tmp/"; done
  if ! check_tree "$tmp" >/dev/null; then
    echo "self-test: the clean copy already fails"
    check_tree "$tmp" || true
    return 1
  fi
  # serialization sits above core: a core file that includes it goes upwards.
  printf '#include "serialization/json/Json.h"\n' >> "$tmp/core/util/Utility.cpp"
  local out
  if out="$(check_tree "$tmp")"; then
    echo "self-test: the planted upward include was not reported"
    return 1
  fi
  if ! grep -q 'core/util/Utility.cpp includes "serialization/json/Json.h": core/util -> serialization' <<<"$out"; then
    echo "self-test: unexpected report: $out"
    return 1
  fi
  # A lower core folder must not include a higher one either.
  sed -i '$d' "$tmp/core/util/Utility.cpp"
  printf '#include "core/registry/GameFrameEntry.h"\n' >> "$tmp/core/log/CLog.cpp"
  if out="$(check_tree "$tmp")" || ! grep -q 'core/log -> core/registry' <<<"$out"; then
    echo "self-test: the planted include between core folders was not reported"
    return 1
  fi
  echo "self-test: planted upward includes are reported"
}

case "${1:-}" in
  --self-test) self_test ;;
  *)
    if check_tree "${1:-$ROOT}"; then
      echo "layers: every include follows the table"
    else
      exit 1
    fi
    ;;
esac
