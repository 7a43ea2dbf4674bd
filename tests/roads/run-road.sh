#!/bin/sh
# Plays one road on a fresh data folder and checks the save it leaves.
#   run-road.sh DRIVE SAVE SCRIPT DATA
# Lines of the script that the driver reads as comments steer this runner:
#   #options ARGS      more options for the driver (--seed 5, --ads early, ...)
#   #set KEY VALUE     stored before the game starts (brindlemoor-save set)
#   #save KEY VALUE    must be stored when the script has ended
#   #save KEY ?        must be stored, with any value
#   #steady            no "counts" line may show more objects or routines
#                      than the first one did, nor more tweens than the first
#                      plus six: the menu's hops and badges start and end
#                      tweens all the time, a leak grows with every match
set -u
drive=$1 save=$2 script=$3 data=$4
rm -rf "$data" && mkdir -p "$data" || exit 1

pairs=$(sed -n 's/^#set //p' "$script")
if [ -n "$pairs" ]; then
    # shellcheck disable=SC2086 # one word per key and value
    "$save" --data-dir "$data" set $pairs || exit 1
fi

options=$(sed -n 's/^#options //p' "$script")
# shellcheck disable=SC2086
"$drive" --data-dir "$data" $options "$script" >"$data/out.jsonl"
code=$?
cat "$data/out.jsonl"
[ $code -eq 0 ] || exit $code

"$save" --data-dir "$data" dump >"$data/save.json" || exit 1
echo "save: $(cat "$data/save.json")"

failed=0
sed -n 's/^#save //p' "$script" >"$data/expected"
while read -r key want; do
    got=$("$save" --data-dir "$data" get "$key" 2>/dev/null)
    if [ $? -ne 0 ]; then
        echo "road: the save has no $key (expected $want)"
        failed=1
    elif [ "$want" != "?" ] && [ "$got" != "$want" ]; then
        echo "road: $key is $got, expected $want"
        failed=1
    fi
done <"$data/expected"

if grep -q '^#steady' "$script"; then
    sed -n 's/^{"objects":\([0-9]*\),"tweens":\([0-9]*\),"routines":\([0-9]*\)}$/\1 \2 \3/p' "$data/out.jsonl" >"$data/counts"
    if [ "$(wc -l <"$data/counts")" -lt 2 ]; then
        echo "road: fewer than two counts to compare"
        failed=1
    fi
    read -r o0 t0 r0 <"$data/counts"
    n=0
    while read -r o t r; do
        n=$((n + 1))
        if [ "$o" -gt "$o0" ] || [ "$t" -gt $((t0 + 6)) ] || [ "$r" -gt "$r0" ]; then
            echo "road: counts $n ($o objects, $t tweens, $r routines) exceed the first ($o0, $t0, $r0)"
            failed=1
        fi
    done <"$data/counts"
fi
exit $failed
