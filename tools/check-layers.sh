#!/usr/bin/env bash
# Keeps includes to the layering that the libraries link. Prints each offending
# line and fails.
#   1. Each layer includes only the layers above it.
#   2. Inside the game, each of its four folders includes only itself and the
#      folders before it: foundation, arena, match, meta.
#   3. Inside the engine, a module includes only the modules its library links
#      in src/CMakeLists.txt, directly or through what those publicly link.
set -euo pipefail
cd "$(dirname "$0")/.."

bad=0

# Each brindle_layer(NAME DIR PUBLIC ... PRIVATE ...) call of an engine module,
# comments dropped and folded onto one line.
declare -A target_of public_links all_links
while read -r name dir rest; do
  target_of[$dir]=$name
  scope=PUBLIC
  for word in $rest; do
    case "$word" in
      PUBLIC|PRIVATE) scope=$word ;;
      engine_*)
        all_links[$name]+=" $word"
        [ "$scope" = PUBLIC ] && public_links[$name]+=" $word"
        ;;
    esac
  done
done < <(sed 's/#.*//' src/CMakeLists.txt | tr '\n' ' ' | grep -oE 'brindle_layer\(engine_[a-z]+ [^)]*\)' |
  sed -E 's/^brindle_layer\(//; s/\)$//')

# What a module may include: itself, what it links, and what those publicly
# link in turn, as CMake hands their headers on.
declare -A reach
for name in "${target_of[@]}"; do
  seen=" $name "
  read -ra todo <<<"${all_links[$name]:-}"
  while [ ${#todo[@]} -gt 0 ]; do
    next=${todo[0]}
    todo=("${todo[@]:1}")
    [[ "$seen" == *" $next "* ]] && continue
    seen+="$next "
    read -ra more <<<"${public_links[$next]:-}"
    todo+=("${more[@]}")
  done
  reach[$name]=$seen
done

order=(engine platform framework ui services rewards game app)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
game_order=(foundation arena match meta)
declare -A game_rank
for i in "${!game_order[@]}"; do game_rank[${game_order[$i]}]=$i; done
layer_of() { # sets $layer for a path under src/
  case "$1" in
    foundation/*|arena/*|match/*|meta/*) layer=game ;;
    *) layer=${1%%/*} ;;
  esac
}

while IFS= read -r line; do
  [[ "$line" =~ ^src/([^:]+):[0-9]+:.*\#include\ \"([^\"]+)\" ]] || continue
  file=${BASH_REMATCH[1]} inc=${BASH_REMATCH[2]}

  # 1. Layers. The local back end stands apart from the client: it shares the
  # engine's core alone.
  layer_of "$file"
  from=$layer
  layer_of "$inc"
  to=$layer
  if [ "$from" = standin ]; then
    case "$inc" in engine/core/*|standin/*) ;; *) echo "layer breach: $line"; bad=1 ;; esac
  elif [ -n "${rank[$from]+x}" ] && [ -n "${rank[$to]+x}" ] && [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
    echo "layer breach: $line"
    bad=1
  fi

  # 2. The game's folders among themselves. They build one library, so no
  # link orders them: this check is all that does.
  if [ "$from" = game ] && [ "$to" = game ]; then
    from_folder=${file%%/*} to_folder=${inc%%/*}
    if [ "${game_rank[$to_folder]}" -gt "${game_rank[$from_folder]}" ]; then
      echo "game folder breach: $line ($from_folder comes before $to_folder)"
      bad=1
    fi
  fi

  # 3. Engine modules against their links.
  [[ "$file" == engine/* && "$inc" == engine/* ]] || continue
  rest=${file#engine/}
  from_dir=engine/${rest%%/*}
  rest=${inc#engine/}
  to_dir=engine/${rest%%/*}
  from=${target_of[$from_dir]:-}
  to=${target_of[$to_dir]:-}
  if [ -z "$from" ] || [ -z "$to" ]; then
    [ -z "$from" ] && missing=$from_dir || missing=$to_dir
    echo "link breach: $line (no library in src/CMakeLists.txt builds $missing)"
    bad=1
  elif [[ "${reach[$from]}" != *" $to "* ]]; then
    echo "link breach: $line ($from does not link $to)"
    bad=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '#include "' src || true)

exit $bad
