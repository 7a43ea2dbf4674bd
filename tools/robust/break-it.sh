#!/usr/bin/env bash
# The long robustness runs, kept out of ./check for their length. Under the
# sanitize build: random play over several seeds with every feature that is
# off by default switched on and each way an ad can end, then the way back to
# the menu; kills at random moments while the game plays and saves, after
# each of which the save must load; and the damage tests at many times their
# usual rounds. Any failure stops the run with the command to replay it.
#   tools/robust/break-it.sh [ACTIONS_PER_RUN] [SEEDS] [KILLS] [DAMAGE_ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
actions=${1:-5000}
seeds=${2:-5}
kills=${3:-200}
rounds=${4:-100000}
jobs=${BRINDLE_JOBS:-8}

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
bin=$PWD/build/sanitize/bin
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRINDLE_ASSETS=$PWD/assets
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every feature that ships switched off, switched on.
dormant=(rv_game_revive:can_revive 1 rv_popup_buff:is_enable 1 rv_result_change_scene_type:scene_type 1
         rv_result_classic:type 1 rv_player_spawn:classic 1 rv_holiday2018:is_active 1)

fail() {
    echo "break-it: $1" >&2
    echo "  replay: $2" >&2
    exit 1
}

# A log line of an exception that escaped a callback, or a sanitizer report.
broken() { grep -qE '\[exception\]|AddressSanitizer|runtime error:|LeakSanitizer' "$1"; }

echo "== random play: $seeds seeds x 4 ad endings x $actions actions"
for seed in $(seq 1 "$seeds"); do
    for ads in reward early nofill fail; do
        data="$work/play-$seed-$ads"
        "$bin/brindlemoor-save" --data-dir "$data" set "${dormant[@]}" >/dev/null
        printf 'consent\nmonkey %s\nhome 300\nscenes\n' "$actions" > "$work/monkey.drive"
        replay="$bin/brindlemoor-drive --data-dir DIR --seed $seed --ads $ads SCRIPT (monkey $actions, home 300)"
        if ! "$bin/brindlemoor-drive" --data-dir "$data" --seed "$seed" --ads "$ads" "$work/monkey.drive" \
            > "$work/out" 2> "$work/err"; then
            tail -n 20 "$work/err" >&2
            fail "seed $seed, ads $ads: the run failed" "$replay"
        fi
        broken "$work/err" && { grep -m5 -E '\[exception\]|Sanitizer|runtime error' "$work/err" >&2; \
            fail "seed $seed, ads $ads: a fault was reported" "$replay"; }
        echo "seed $seed ads $ads: $(head -n1 "$work/out")"
    done
done

echo "== $kills kills while playing and saving"
data="$work/kills"
"$bin/brindlemoor-save" --data-dir "$data" set "${dormant[@]}" >/dev/null
for kill in $(seq 1 "$kills"); do
    printf 'monkey 100000\n' > "$work/kill.drive"
    "$bin/brindlemoor-drive" --data-dir "$data" --seed "$kill" "$work/kill.drive" > /dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v s="$kill" 'BEGIN { srand(s); printf "%.3f", 0.5 + rand() * 6 }')"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    "$bin/brindlemoor-save" --data-dir "$data" dump > "$work/dump" 2> "$work/err" ||
        fail "kill $kill: the save did not load" "$bin/brindlemoor-save --data-dir $data dump"
    if ls "$data"/save.dat.damaged-* > /dev/null 2>&1; then
        fail "kill $kill: the save was found damaged" "kill brindlemoor-drive --seed $kill at a random moment"
    fi
done
echo "all $kills saves loaded"

echo "== damaged saves, preferences, sheets, answers and requests: $rounds rounds each"
BRINDLE_FUZZ_ROUNDS=$rounds ctest --preset sanitize -R 'Damaged' --output-on-failure
echo "break-it: all runs passed"
