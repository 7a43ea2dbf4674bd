#!/usr/bin/env bash
# Each layer includes only the layers above it. Prints offending lines and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(engine/core engine/scene engine/tween engine/physics engine/navigation engine/render engine/widgets engine/audio engine/device platform framework ui services rewards game app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
layer_of() {
  case "$1" in
    foundation/*|arena/*|match/*|meta/*) echo game ;;
    engine/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}
bad=0
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$rest")
  from=$(layer_of "${file#src/}")
  to=$(layer_of "$inc")
  [ "$from" = "standin" ] && { case "$to" in engine/core|standin) continue ;; *) echo "$line"; bad=1; continue ;; esac; }
  [ -z "${rank[$from]+x}" ] || [ -z "${rank[$to]+x}" ] && continue
  if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then echo "layer breach: $line"; bad=1; fi
done < <(grep -rn --include='*.h' --include='*.cpp' '#include "' src || true)
# engine/widgets may use tween; device may use everything in the engine.
exit $bad
