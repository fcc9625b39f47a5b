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
media: platform core serialization data resources ui sdk
sdk: platform core serialization data
ads_analytics: platform core serialization data resources ui sdk
net: platform core serialization data resources ui sdk ads_analytics
debugger: platform core serialization data resources ui sdk ads_analytics
game: platform core serialization data resources ui media sdk ads_analytics net debugger
core/startup: platform core serialization data resources ui media sdk ads_analytics net debugger game
app: platform core serialization data resources ui media sdk ads_analytics net debugger game core/startup
tools: platform core serialization data resources debugger
TABLE

# Reads the file list (paths relative to the root) on standard input and each file
# in turn; reports every include whose edge the table does not allow. A folder is
# the top-level folder of a path, or "core/<sub>" (or "core" alone) inside core/.
check_tree() {
  local root="$1" folders
  folders="$(printf '%s\n' "$ALLOWED" | awk -F: 'NF { split($1, p, "/"); print p[1] }' | sort -u)"
  (cd "$root" && for f in $folders; do
     if [ -d "$f" ]; then
       find "$f" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \)
     fi
   done | sort | awk -v table="$ALLOWED" '
    function folder_of(path,    top, rest) {
      top = path; sub(/\/.*/, "", top)
      if (top != "core") return top
      rest = substr(path, 6)
      if (index(rest, "/") == 0) return "core"
      sub(/\/.*/, "", rest)
      return "core/" rest
    }
    function is_allowed(from, to,    n, t, i, totop) {
      if (from == to) return 1
      n = split(allowed[from], t, " ")
      totop = to; sub(/\/.*/, "", totop)
      for (i = 1; i <= n; i++) {
        if (t[i] == to) return 1
        if (t[i] == "core" && totop == "core" && to != "core/startup") return 1
      }
      return 0
    }
    BEGIN {
      n = split(table, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] !~ /:/) continue
        f = lines[i]; sub(/:.*/, "", f)
        t = lines[i]; sub(/^[^:]*:/, "", t)
        allowed[f] = t; known[f] = 1
        top = f; sub(/\/.*/, "", top); tops[top] = 1
      }
      status = 0
    }
    {
      file = $0
      from = folder_of(file)
      if (!(from in known)) {
        print "layers: " file ": folder \047" from "\047 is not in the table"
        status = 1
        next
      }
      while ((getline line < file) > 0) {
        if (line !~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"/) continue
        inc = line
        sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*"/, "", inc)
        sub(/".*/, "", inc)
        if (inc == "") continue
        top = inc; sub(/\/.*/, "", top)
        if (!(top in tops)) continue
        to = folder_of(inc)
        if (!is_allowed(from, to)) {
          print "layers: " file " includes \"" inc "\": " from " -> " to " is not allowed"
          status = 1
        }
      }
      close(file)
    }
    END { exit status }')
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
