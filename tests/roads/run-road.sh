#!/bin/sh
# Plays one road on a fresh data folder and checks the save it leaves.
#   run-road.sh DRIVE SAVE SCRIPT DATA
# Lines of the script that the driver reads as comments steer this runner:
#   #options ARGS      more options for the driver (--seed 5, --ads early, ...)
#   #set KEY VALUE     stored before the game starts (brindlemoor-save set)
#   #save KEY VALUE    must be stored when the script has ended
#   #save KEY ?        must be stored, with any value
#   #save-holds KEY TEXT  must be stored, its value holding TEXT
#   #steady            no "counts" line may show more objects or routines
#                      than the first one did, nor more tweens than the first
#                      plus six: the menu's hops and badges start and end
#                      tweens all the time, a leak grows with every match
#   #out TEXT          a line of the driver's output holds TEXT; several such
#                      lines must be met in the order they are written
#   #no-out TEXT       no line of the driver's output holds TEXT
#   #analytics TEXT    a line of the analytics log (analytics.jsonl) holds TEXT
#   #backend ARGS      the game talks to a back end of its own, started beside
#                      it with these switches (brindlemoor-backend --help)
#   #language LOCALE   the system's language the game starts on (de_DE.UTF-8,
#                      ...); English when not given
set -u
drive=$1 save=$2 script=$3 data=$4
rm -rf "$data" && mkdir -p "$data" || exit 1

backend_pid=
stop_backend() { [ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null && wait "$backend_pid" 2>/dev/null; }
trap stop_backend EXIT
if grep -q '^#backend' "$script"; then
    backend_args=$(sed -n 's/^#backend //p' "$script")
    mkdir -p "$data/backend" && mkfifo "$data/backend/address" || exit 1
    # shellcheck disable=SC2086 # one word per switch
    "$(dirname "$drive")/brindlemoor-backend" --data-dir "$data/backend" $backend_args \
        >"$data/backend/address" 2>"$data/backend/log" &
    backend_pid=$!
    read -r address <"$data/backend/address" || { echo "road: the back end did not start"; exit 1; }
    backend_option="--backend $address"
else
    backend_option=
fi

pairs=$(sed -n 's/^#set //p' "$script")
if [ -n "$pairs" ]; then
    # shellcheck disable=SC2086 # one word per key and value
    "$save" --data-dir "$data" set $pairs || exit 1
fi

language=$(sed -n 's/^#language //p' "$script")
export LC_ALL="${language:-C.UTF-8}"

options=$(sed -n 's/^#options //p' "$script")
# shellcheck disable=SC2086
"$drive" --data-dir "$data" $options $backend_option "$script" >"$data/out.jsonl"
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
sed -n 's/^#save-holds //p' "$script" >"$data/expected-holds"
while read -r key want; do
    got=$("$save" --data-dir "$data" get "$key" 2>/dev/null)
    case $got in
    *"$want"*) ;;
    *)
        echo "road: $key does not hold $want"
        failed=1
        ;;
    esac
done <"$data/expected-holds"

# Expected output, in order: each line is looked for after the one that
# matched the previous expectation.
sed -n 's/^#out //p' "$script" >"$data/expected-out"
if [ -s "$data/expected-out" ]; then
    awk 'NR == FNR { want[++n] = $0; next }
         k < n && index($0, want[k + 1]) { k++ }
         END { if (k < n) { print "road: the output has no line with " want[k + 1] " (in order)"; exit 1 } }' \
        "$data/expected-out" "$data/out.jsonl" || failed=1
fi
sed -n 's/^#no-out //p' "$script" | while IFS= read -r unwanted; do
    if grep -qF -- "$unwanted" "$data/out.jsonl"; then
        printf 'road: the output holds %s\n' "$unwanted"
        exit 1
    fi
done || failed=1
sed -n 's/^#analytics //p' "$script" | while IFS= read -r wanted; do
    if ! grep -qF -- "$wanted" "$data/analytics.jsonl" 2>/dev/null; then
        printf 'road: the analytics log has no line with %s\n' "$wanted"
        exit 1
    fi
done || failed=1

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
