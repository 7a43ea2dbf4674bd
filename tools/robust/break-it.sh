#!/usr/bin/env bash
# The long robustness runs, kept out of ./check for their length. Under the
# sanitize build: random play over several seeds with every feature that is
# off by default switched on and each way an ad can end, then the way back to
# the menu; kills at random moments while the game plays and saves, after
# each of which the save must load; and the damage tests at many times their
# usual rounds, with the inputs byte damage never makes (JSON nested far too
# deep, numbers past every integer, pipes, devices and links at a file's
# place) beside them. Runs go side by side, BRINDLE_JOBS at a time (default 3).
# Then every key the game reads as a number or a flag, stored with a text of
# the wrong type, out of range or one that does not decode, under a match; and
# a pipe, a device, a folder and a huge file in place of every file of the data
# folder, under a start: each run must end at the menu with no fault.
# BRINDLE_RUNS picks some of "play kills damage entries files"; BRINDLE_PRESET=release runs
# them on the release build instead, quicker to build and without the
# sanitizers' reports. Any failure stops the run with the commands to replay it.
#   tools/robust/break-it.sh [ACTIONS_PER_RUN] [SEEDS] [KILLS] [DAMAGE_ROUNDS]
# With the defaults: 5 seeds x 4 ad endings x 5000 actions = 100,000 actions.
set -euo pipefail
cd "$(dirname "$0")/../.."
actions=${1:-5000}
seeds=${2:-5}
kills=${3:-200}
rounds=${4:-100000}
jobs=${BRINDLE_JOBS:-3}
runs=" ${BRINDLE_RUNS:-play kills damage entries files} "

preset=${BRINDLE_PRESET:-sanitize}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
bin=$PWD/build/$preset/bin
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRINDLE_ASSETS=$PWD/assets
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every feature that ships switched off, switched on.
dormant=(rv_game_revive:can_revive 1 rv_popup_buff:is_enable 1 rv_result_change_scene_type:scene_type 1
         rv_result_classic:type 1 rv_player_spawn:classic 1 rv_holiday2018:is_active 1)

# A log line of an exception that escaped a callback, or a sanitizer report.
faults='\[exception\]|AddressSanitizer|runtime error:|LeakSanitizer'

# Runs "$@" in the background, holding at most $jobs of them at once.
running=0
spawn() {
    if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
    fi
    "$@" &
    running=$((running + 1))
}
drain() {
    wait
    running=0
}

# One seeded random run from a fresh data folder; leaves "ok" or "failed" in
# its folder beside the driver's output.
play() {
    local seed=$1 ads=$2 dir="$work/play-$1-$2"
    mkdir -p "$dir"
    "$bin/brindlemoor-save" --data-dir "$dir/data" set "${dormant[@]}" >/dev/null
    printf 'consent\nmonkey %s\nhome 300\nscenes\n' "$actions" >"$dir/drive"
    local begin=$SECONDS code=0
    "$bin/brindlemoor-drive" --data-dir "$dir/data" --seed "$seed" --ads "$ads" "$dir/drive" \
        >"$dir/out" 2>"$dir/err" || code=$?
    echo $((SECONDS - begin)) >"$dir/seconds"
    if ((code != 0)) || grep -qE "$faults" "$dir/err"; then
        echo "$code" >"$dir/failed"
    else
        touch "$dir/ok"
    fi
}

replay_play() {
    echo "  replay: $bin/brindlemoor-save --data-dir D set ${dormant[*]}"
    echo "          printf 'consent\\nmonkey $actions\\nhome 300\\nscenes\\n' |" \
        "$bin/brindlemoor-drive --data-dir D --seed $1 --ads $2 -"
}

if [[ $runs == *" play "* ]]; then
    echo "== random play: $seeds seeds x 4 ad endings x $actions actions, $jobs at a time"
    for seed in $(seq 1 "$seeds"); do
        for ads in reward early nofill fail; do spawn play "$seed" "$ads"; done
    done
    drain
    total=0
    for seed in $(seq 1 "$seeds"); do
        for ads in reward early nofill fail; do
            dir="$work/play-$seed-$ads"
            if [ ! -e "$dir/ok" ]; then
                echo "break-it: seed $seed, ads $ads: the run failed (exit $(cat "$dir/failed" 2>/dev/null))" >&2
                grep -m8 -E "$faults" "$dir/err" >&2 || tail -n 20 "$dir/err" >&2
                replay_play "$seed" "$ads" >&2
                exit 1
            fi
            total=$((total + $(sed -n 's/.*"actions":\([0-9]*\).*/\1/p' "$dir/out")))
            echo "seed $seed ads $ads ($(cat "$dir/seconds")s): $(head -n1 "$dir/out") -> $(tail -n1 "$dir/out")"
        done
    done
    echo "$total actions, every run back at the menu"
fi

# Kills: each lane plays in one data folder, killed again and again. A lane
# kills either at a random moment or, through strace, on entry to a random
# step of a random write of the save or the preferences (opening the new
# copy, writing it, flushing it, putting it in place). After each kill the
# save must load and nothing may have been found damaged; the next start in
# the folder loads everything again as the game does.
lane() {
    local kind=$1 lane=$2 count=$3 dir="$work/kill-$1-$2" n torn=0
    mkdir -p "$dir"
    "$bin/brindlemoor-save" --data-dir "$dir/data" set "${dormant[@]}" >/dev/null
    printf 'consent\nmonkey 100000\n' >"$dir/drive"
    printf 'consent\nmonkey 300\n' >"$dir/short"
    for n in $(seq 1 "$count"); do
        local seed=$((lane * 1000 + n)) pid
        if [ "$kind" = random ]; then
            "$bin/brindlemoor-drive" --data-dir "$dir/data" --seed "$seed" "$dir/drive" >/dev/null 2>"$dir/err" &
            pid=$!
            sleep "$(awk -v s="$seed" 'BEGIN { srand(s); printf "%.3f", 0.5 + rand() * 8 }')"
            kill -9 "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        else
            # Start-up writes both files several times, so the third of
            # any step comes soon; a run it misses ends with its script.
            local calls=(openat write fsync rename) call when
            RANDOM=$seed
            call=${calls[$((RANDOM % 4))]} when=$((RANDOM % 3 + 1))
            echo "$call $when" >"$dir/where"
            # (The braces keep the shell's own "Killed" line out of the way.)
            {
                strace -f -qq -o /dev/null -P "$dir/data/save.dat.tmp" -P "$dir/data/preferences.json.tmp" \
                    -e trace=openat,write,fsync,rename -e inject="$call:signal=KILL:when=$when" \
                    "$bin/brindlemoor-drive" --data-dir "$dir/data" --seed "$seed" "$dir/short" \
                    >/dev/null 2>"$dir/err" || true
            } 2>/dev/null
        fi
        # A new copy left beside the real one: the kill came mid-write.
        if compgen -G "$dir/data/*.tmp" >/dev/null; then
            torn=$((torn + 1))
            rm -f "$dir/data/"*.tmp
        fi
        if grep -qE "$faults" "$dir/err"; then
            echo "kill $n (seed $seed): a fault was reported before the kill" >"$dir/failed"
            grep -m5 -E "$faults" "$dir/err" >>"$dir/failed"
            return
        fi
        if ! "$bin/brindlemoor-save" --data-dir "$dir/data" dump >/dev/null 2>"$dir/dump-err"; then
            echo "kill $n (seed $seed): the save did not load: $(cat "$dir/dump-err")" >"$dir/failed"
            return
        fi
        if compgen -G "$dir/data/*.damaged-*" >/dev/null; then
            echo "kill $n (seed $seed): a file was found damaged: $(ls "$dir/data")" >"$dir/failed"
            return
        fi
    done
    echo "$torn" >"$dir/torn"
}

# Kills inside a trade: opening the daily gift, and buying a look with coins.
# Each kill lands on one of the save's writes of a run (the run is the same
# every time, so its writes can be counted first). Whatever write it hits,
# the save must hold both halves of the trade or neither: a gift opened is
# paid, coins spent bought something.
gift=(rv_holiday2018:is_active 1 holiday_event_mission_status 1 holiday_event_day_count 0
      holiday_event_next_reset 639347400000000000 coins 100)
purchase=(coins 100000)
trade() {
    local kind=$1 lane=$2 count=$3 dir="$work/trade-$1-$2" n writes
    local -a pairs options=()
    mkdir -p "$dir"
    if [ "$kind" = gift ]; then
        pairs=("${gift[@]}")
        options=(--clock 2027-01-05T09:00:00)
        printf 'consent\nwait 1\ntap @DailyChallenge\nuntil "OPEN NOW!" 10\ntap @OpenNow\nuntil "YOU GOT" 10\nwait 1\n' \
            >"$dir/drive"
    else
        pairs=("${purchase[@]}")
        printf 'consent\ntap @CosmeticSelector\nuntil "WEARING" 5\ntap @NextCosmetic\ntap @OnClickCosmeticPremium\nuntil "BUY" 5\ntap @BuyCosmetic\nuntil "WEARING" 5\nwait 1\n' \
            >"$dir/drive"
    fi
    fresh() {
        rm -rf "$dir/data"
        "$bin/brindlemoor-save" --data-dir "$dir/data" set "${pairs[@]}" >/dev/null
        "$bin/brindlemoor-save" --data-dir "$dir/data" dump >"$dir/before.json"
    }
    # The writes of one whole run, and that the run makes the trade at all.
    fresh
    strace -f -qq -o "$dir/trace" -P "$dir/data/save.dat.tmp" -e trace=rename \
        "$bin/brindlemoor-drive" --data-dir "$dir/data" "${options[@]}" "$dir/drive" >/dev/null 2>"$dir/err" || {
        echo "the $kind run failed without a kill: $(tail -n 3 "$dir/err")" >"$dir/failed"
        return
    }
    writes=$(grep -c rename "$dir/trace" || true)
    "$bin/brindlemoor-save" --data-dir "$dir/data" dump >"$dir/after.json"
    if ! jq -e -n --slurpfile a "$dir/before.json" --slurpfile b "$dir/after.json" \
        '$a[0].coins != $b[0].coins' >/dev/null; then
        echo "the $kind run left the coins as they were: the trade never happened" >"$dir/failed"
        return
    fi
    for n in $(seq 1 "$count"); do
        local when=$(((lane * 7919 + n * 104729) % writes + 1))
        fresh
        {
            strace -f -qq -o /dev/null -P "$dir/data/save.dat.tmp" -e trace=rename \
                -e inject="rename:signal=KILL:when=$when" \
                "$bin/brindlemoor-drive" --data-dir "$dir/data" "${options[@]}" "$dir/drive" >/dev/null 2>"$dir/err" || true
        } 2>/dev/null
        rm -f "$dir/data/"*.tmp
        if ! "$bin/brindlemoor-save" --data-dir "$dir/data" dump >"$dir/after.json" 2>"$dir/dump-err"; then
            echo "kill $n (write $when of $writes): the save did not load: $(cat "$dir/dump-err")" >"$dir/failed"
            return
        fi
        # Both halves or neither: an opened gift has paid coins or a look;
        # fewer coins have bought a look.
        if ! jq -e -n --slurpfile a "$dir/before.json" --slurpfile b "$dir/after.json" '
            ($a[0]) as $x | ($b[0]) as $y
            | ([$y | to_entries[] | select(.value == "True" and ($x[.key] // "False") != "True"
                                          and (.key | test("cosmetic|owned|skin")))] | length) as $new
            | (($y.coins // "0") | tonumber) as $c | (($x.coins // "0") | tonumber) as $c0
            | (if ($x.holiday_event_mission_status // "") == "1" and ($y.holiday_event_mission_status // "") == "2"
               then $c > $c0 or $new > 0 else true end)
              and (if $c < $c0 then $new > 0 else true end)' >/dev/null; then
            echo "kill $n (write $when of $writes): half a trade in the save: coins $(jq -r .coins "$dir/before.json")" \
                "-> $(jq -r .coins "$dir/after.json"), gift status $(jq -r '.holiday_event_mission_status // "-"' \
                "$dir/after.json")" >"$dir/failed"
            return
        fi
    done
    echo "$writes" >"$dir/writes"
}

if [[ $runs == *" kills "* ]]; then
    command -v strace >/dev/null || { echo "break-it: the kills inside a write need strace" >&2; exit 1; }
    command -v jq >/dev/null || { echo "break-it: the kills inside a trade need jq" >&2; exit 1; }
    trades=$((kills / 4 > 0 ? kills / 4 : 1))
    for kind in gift purchase; do
        echo "== $trades kills inside a trade ($kind), $jobs lanes"
        for l in $(seq 1 "$jobs"); do
            spawn trade "$kind" "$l" $((trades / jobs + (l <= trades % jobs ? 1 : 0)))
        done
        drain
        for l in $(seq 1 "$jobs"); do
            dir="$work/trade-$kind-$l"
            if [ -e "$dir/failed" ]; then
                echo "break-it: $kind kills, lane $l: $(cat "$dir/failed")" >&2
                echo "  replay: $bin/brindlemoor-save --data-dir D set (the $kind state), then" \
                    "$bin/brindlemoor-drive --data-dir D $dir/drive under strace killed on that rename" >&2
                exit 1
            fi
        done
        echo "all $trades saves hold whole trades; a run makes $(cat "$work/trade-$kind-1/writes" 2>/dev/null) writes of the save"
    done
    for kind in random write; do
        echo "== $kills kills while playing and saving ($kind), $jobs lanes"
        for l in $(seq 1 "$jobs"); do
            spawn lane "$kind" "$l" $((kills / jobs + (l <= kills % jobs ? 1 : 0)))
        done
        drain
        torn=0
        for l in $(seq 1 "$jobs"); do
            dir="$work/kill-$kind-$l"
            if [ -e "$dir/failed" ]; then
                echo "break-it: $kind kills, lane $l: $(cat "$dir/failed")" >&2
                [ "$kind" = write ] && echo "  killed on entry to: $(cat "$dir/where")" >&2
                echo "  replay: $bin/brindlemoor-drive --data-dir D --seed SEED - <<< \$'consent\\nmonkey 100000'," \
                    "killed the same way, then $bin/brindlemoor-save --data-dir D dump" >&2
                exit 1
            fi
            torn=$((torn + $(cat "$dir/torn")))
        done
        echo "all $kills saves loaded; $torn kills left a half-made copy beside the file"
    done
fi

# One start on a copy of a played folder with one thing changed; leaves "ok" or
# "failed" (with the reason) in its folder. A run that hangs is killed.
#   odd_run NAME SCRIPT CHANGE...   CHANGE runs in the copy's data folder
odd_run() {
    local name=$1 script=$2 dir="$work/odd-$1" code=0
    shift 2
    mkdir -p "$dir"
    cp -a "$work/base" "$dir/data"
    (cd "$dir/data" && "$@") || { echo "the change could not be made" >"$dir/failed"; return; }
    timeout -s KILL 300 "$bin/brindlemoor-drive" --data-dir "$dir/data" --seed 7 "$script" >"$dir/out" 2>"$dir/err" ||
        code=$?
    if ((code != 0)); then
        echo "exit $code: $(grep -m3 -E "$faults|failed" "$dir/err" | tr '\n' ' ')" >"$dir/failed"
    elif grep -qE "$faults" "$dir/err"; then
        echo "a fault: $(grep -m3 -E "$faults" "$dir/err" | tr '\n' ' ')" >"$dir/failed"
    elif grep -o 'The save entry [^ ]* holds' "$dir/err" | sort | uniq -d | grep -q .; then
        echo "an entry named more than once: $(grep -o 'The save entry [^ ]* holds' "$dir/err" | sort | uniq -d)" \
            >"$dir/failed"
    else
        touch "$dir/ok"
    fi
}
# Counts the odd runs of one kind, reports every failure with its replay, and
# stops on any.
odd_report() {
    local kind=$1 n=0 bad=0 d
    for d in "$work"/odd-"$kind"-*; do
        n=$((n + 1))
        if [ ! -e "$d/ok" ]; then
            bad=$((bad + 1))
            echo "break-it: ${d##*/odd-}: $(cat "$d/failed" 2>/dev/null)" >&2
        fi
    done
    if ((bad > 0)); then
        echo "  replay: copy a folder played with $work/base.drive, change it as named, and run" \
            "$bin/brindlemoor-drive --data-dir D --seed 7 on the same script" >&2
        exit 1
    fi
    echo "$n runs, every one back at the menu with no fault"
}
played_base() {
    [ -d "$work/base" ] && return
    printf 'consent\nuntil "PLAY" 20\ntap @LoadLoadingScene\nuntil-scene Game 20\nautoplay on\nhome 300\nuntil "PLAY" 10\n' \
        >"$work/base.drive"
    # A short Classic clock: each of the many matches below still ends, sooner.
    "$bin/brindlemoor-save" --data-dir "$work/base" set "${dormant[@]}" rv_game_time_classic:time 30 >/dev/null
    "$bin/brindlemoor-drive" --data-dir "$work/base" --seed 7 "$work/base.drive" >/dev/null 2>"$work/base.err" || {
        echo "break-it: the base folder's match failed: $(tail -n 3 "$work/base.err")" >&2
        exit 1
    }
}
store_key() { sed -n "s/^$1: \"\(.*\)\"/\1/p" "$BRINDLE_ASSETS/Configs/StoreConfig.yaml" | tr -d '\n' | xxd -p -c 256; }
# Replaces the stored value of a key by a line that is not Base64 (in the
# working folder's save.dat), adding the key first when it is not stored.
undecodable() {
    local key=$1 entry blob enc
    entry=$(store_key securePrefsKey) blob=$(store_key securePrefsSerializeKey)
    grep -q . <<<"$("$bin/brindlemoor-save" --data-dir . get "$key" 2>/dev/null)" ||
        "$bin/brindlemoor-save" --data-dir . set "$key" 0 >/dev/null
    enc=$(printf %s "$key" | openssl enc -aes-256-ecb -K "$entry" | base64 -w 0)
    openssl enc -d -aes-256-ecb -K "$blob" -in save.dat |
        awk -v key="$enc" 'bad { print "!!notbase64!!"; bad = 0; next } { print } $0 == key { bad = 1 }' |
        openssl enc -aes-256-ecb -K "$blob" -out save.dat.new && mv save.dat.new save.dat
}

if [[ $runs == *" entries "* ]]; then
    command -v openssl >/dev/null || { echo "break-it: the undecodable entries need openssl" >&2; exit 1; }
    played_base
    # Every key the game reads as a number or a flag: those the played folder
    # holds as such, and those the code names.
    keys=$("$bin/brindlemoor-save" --data-dir "$work/base" dump |
        jq -r 'to_entries[] | select(.value | test("^(-?[0-9.E+-]+|True|False)$")) | .key')
    keys=$(printf '%s\n%s\n' "$keys" "$(grep -rhoE 'SecurePrefs::(Read|Add)(Int|Long|Float|Bool)\("[A-Za-z_0-9]+"' src |
        sed -E 's/.*\("//; s/"$//')" | grep -v '^rv_' | sort -u | grep .)
    echo "== $(wc -l <<<"$keys") keys read as numbers or flags, each stored 7 ways, under a match"
    # The played folder's menu may open with the wheel or another window first.
    printf 'consent\nhome 60\ntap @LoadLoadingScene 30\nuntil-scene Game 20\nautoplay on\nhome 300\nuntil "PLAY" 10\n' \
        >"$work/entries.drive"
    values=(abc 12.5 3000000000 99999999999999999999 -1 2147483647 maybe)
    for key in $keys; do
        for i in "${!values[@]}"; do
            spawn odd_run "entries-$key-$i" "$work/entries.drive" "$bin/brindlemoor-save" --data-dir . set "$key" "${values[$i]}"
        done
        spawn odd_run "entries-$key-undecodable" "$work/entries.drive" undecodable "$key"
    done
    drain
    odd_report entries
fi

if [[ $runs == *" files "* ]]; then
    played_base
    files=$(cd "$work/base" && ls | grep -v '\.damaged-')
    files=$(printf '%s\nsave.dat.tmp\npreferences.json.tmp\n' "$files" | sort -u)
    echo "== $(wc -l <<<"$files") files of the data folder, each a pipe, a device, a folder and a huge file, under a start"
    printf 'consent\nhome 60\nwait 2\n' >"$work/files.drive"
    for f in $files; do
        spawn odd_run "files-$f-pipe" "$work/files.drive" sh -c "rm -rf '$f' && mkfifo '$f'"
        spawn odd_run "files-$f-device" "$work/files.drive" sh -c "rm -rf '$f' && ln -s /dev/zero '$f'"
        spawn odd_run "files-$f-folder" "$work/files.drive" sh -c "rm -rf '$f' && mkdir -p '$f/inside'"
        spawn odd_run "files-$f-huge" "$work/files.drive" sh -c "rm -rf '$f' && truncate -s 100M '$f'"
    done
    drain
    odd_report files
fi

if [[ $runs == *" damage "* ]]; then
    echo "== damaged saves, preferences, sheets, answers and requests: $rounds rounds each, and hostile inputs"
    BRINDLE_FUZZ_ROUNDS=$rounds ctest --preset "$preset" -R 'Damaged|Hostile|JsonDepth|ReadsOnlyRegularFiles' \
        -j "$jobs" --timeout 14400 --output-on-failure
fi
echo "break-it: all runs passed"
