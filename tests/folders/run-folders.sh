#!/bin/sh
# Whole-game checks of the data folder, each in a fresh folder under DATA:
#   run-folders.sh CASE DRIVE SAVE DATA
#   copy     a played folder copied elsewhere: the game and the save tool use
#            the copy's save, and the original stays as it was, byte for byte
#   special  a save or preferences file that is a pipe, a link to a device or
#            a link to nothing: the game reaches the menu and says so in its log
#   ids      the login's id stays out of every log and record file (the local
#            back end's database keeps only its hash), and a
#            folder from before the advertising id keeps its account
#   written  the same for every other file of the folder: the text sheet, the
#            log, the analytics, the temporary files of the save and the
#            preferences, and the back end's database; each odd one is kept
#            aside with a line, and the game saves and stays online
#   names    the game itself, started on two new folders, names the two
#            players differently: its chance is not the same at every install
#   entries  a save holding one entry that does not decode: every other entry
#            loads and plays on, the log names the entry once, and the next
#            save replaces it
# The driver's log goes to a file; a step that fails prints it.
set -u
case=$1 drive=$2 save=$3 data=$4
rm -rf "$data" && mkdir -p "$data" || exit 1
fail() {
    echo "folders $case: $*"
    exit 1
}

# play FOLDER NAME SCRIPT: one run of the game on FOLDER, its output and log
# kept beside it as NAME.out and NAME.log.
play() {
    printf '%s\n' "$3" | timeout 240 "$drive" --data-dir "$1" --seed 3 - >"$data/$2.out" 2>"$data/$2.log"
    code=$?
    if [ $code -ne 0 ] || grep -q '\[exception\]' "$data/$2.log"; then
        tail -n 30 "$data/$2.log"
        fail "the run $2 failed (exit $code)"
    fi
}
match='consent
until "PLAY" 20
tap @LoadLoadingScene
until-scene Game 20
autoplay on
home 300
until "PLAY" 10'
menu='consent
until "PLAY" 20
wait 2'
# A member of the player's profile as the game cached it from its last login.
profile() { grep -o "$2[^,}]*" "$1/preferences.json" | head -n 1; }
# Every file of a folder with its checksum, the log of the last run aside.
sums() { (cd "$1" && find . -type f ! -name brindlemoor.log -print0 | sort -z | xargs -0 sha256sum); }

case $case in
copy)
    a=$data/original b=$data/copy
    play "$a" first "$match"
    cp -a "$a" "$b" || fail "cannot copy the folder"
    sums "$a" >"$data/before"
    coins=$("$save" --data-dir "$a" get coins) || fail "the played folder has no coins"
    play "$b" second "$match"
    sums "$a" >"$data/after"
    cmp -s "$data/before" "$data/after" || {
        diff "$data/before" "$data/after"
        fail "playing on the copy changed the original"
    }
    cmp -s "$a/save.dat" "$b/save.dat" && fail "the copy's save did not change"
    now=$("$save" --data-dir "$b" get coins) || fail "the save tool cannot read the copy's save"
    [ "$now" -gt "$coins" ] || fail "the copy holds $now coins, the original $coins: the match went elsewhere"
    "$save" --data-dir "$b" set probe 1 >/dev/null || fail "the save tool cannot write the copy"
    play "$b" third "$menu"
    [ "$("$save" --data-dir "$b" get probe)" = 1 ] || fail "the game dropped what the save tool wrote to the copy"
    echo "folders copy: the original kept $coins coins, the copy has $now"
    ;;
special)
    # Each damage on a played folder: the game must reach the menu in time,
    # keep the odd file aside (or say it replaces a link to nothing) and save.
    base=$data/base
    play "$base" first "$menu"
    for kind in save-fifo save-zero save-dangling prefs-fifo prefs-zero prefs-dangling records-deep; do
        dir=$data/$kind
        cp -a "$base" "$dir"
        case $kind in
        save-*) file=save.dat ;;
        *) file=preferences.json ;;
        esac
        case $kind in
        *-fifo) rm -f "$dir/$file" && mkfifo "$dir/$file" ;;
        *-zero) rm -f "$dir/$file" && ln -s /dev/zero "$dir/$file" ;;
        *-dangling) rm -f "$dir/$file" && ln -s "$dir/gone/$file" "$dir/$file" ;;
        records-deep)
            # Every record the back end's answers left in the preferences,
            # replaced by a text nested 100,000 levels deep.
            awk 'BEGIN { for (i = 0; i < 100000; i++) { o = o "["; c = c "]" } }
                 /^\t"[A-Za-z]+": "[{[]/ { sub(/: ".*"/, ": \"" o c "\"") } { print }' \
                "$base/$file" >"$dir/$file"
            grep -q '\[\[\[\[' "$dir/$file" || fail "no record to replace"
            ;;
        esac
        play "$dir" "$kind" "$menu"
        [ -f "$dir/$file" ] && [ ! -L "$dir/$file" ] || fail "$kind: the game did not write a new $file"
        case $kind in
        records-deep)
            grep -q "nested deeper than 128 levels" "$data/$kind.log" ||
                fail "$kind: the log does not name the depth limit"
            ;;
        *-dangling)
            grep -q "$file is a link to .*which does not exist" "$data/$kind.log" ||
                fail "$kind: the log does not say the link leads nowhere"
            ;;
        *)
            ls "$dir" | grep -q "^$file\.damaged-" || fail "$kind: the odd $file was not kept aside"
            grep -q "not a regular file" "$data/$kind.log" || fail "$kind: the log does not name the odd file"
            ;;
        esac
        "$save" --data-dir "$dir" dump >/dev/null || fail "$kind: the new save does not load"
    done
    echo "folders special: every odd file kept aside or logged, every start reached the menu"
    ;;
ids)
    fresh=$data/fresh
    play "$fresh" first "$match"
    [ -s "$fresh/advertising-id" ] && [ -s "$fresh/device-id" ] || fail "the folder lacks its ids"
    login=$(cat "$fresh/advertising-id") device=$(cat "$fresh/device-id")
    [ "$login" != "$device" ] || fail "the two ids are the same"
    grep -q "$device" "$fresh/analytics.jsonl" || fail "the analytics do not carry the device id"
    for f in "$fresh"/*.jsonl "$fresh"/*.log "$data"/*.log "$data"/*.out "$fresh/preferences.json"; do
        grep -l "$login" "$f" && fail "the login's id is written in $f"
    done
    for f in "$fresh"/backend.sqlite*; do
        grep -l -a "$login" "$f" && fail "the local back end keeps the login's id in clear in $f"
    done
    # An older folder: only its device id, which its account was made with.
    old=$data/old
    cp -a "$fresh" "$old"
    mv "$old/advertising-id" "$old/device-id"
    play "$old" again "$menu"
    [ "$(cat "$old/advertising-id")" = "$login" ] || fail "the older folder's login id changed"
    [ "$(cat "$old/device-id")" != "$login" ] || fail "the older folder's device id is still its login id"
    [ "$(profile "$old" PlayerId)" = "$(profile "$fresh" PlayerId)" ] || fail "the older folder logged into a new account"
    [ "$(profile "$old" LastLogin)" != "$(profile "$fresh" LastLogin)" ] || fail "the older folder did not log in"
    echo "folders ids: the login id is in no log, and the older folder kept its account"
    ;;
written)
    base=$data/base
    play "$base" first "$menu"
    big=$data/huge
    head -c 100000000 /dev/zero | tr '\0' 'a' >"$big" || fail "cannot make a huge file"
    for kind in sheet-fifo sheet-zero sheet-huge log-fifo analytics-fifo savetmp-fifo savetmp-folder \
        prefstmp-fifo db-fifo db-folder db-zero db-garbage; do
        dir=$data/$kind
        cp -a "$base" "$dir"
        case $kind in
        sheet-*) file=localization.csv ;;
        log-*) file=brindlemoor.log ;;
        analytics-*) file=analytics.jsonl ;;
        savetmp-*) file=save.dat.tmp ;;
        prefstmp-*) file=preferences.json.tmp ;;
        db-*) file=backend.sqlite ;;
        esac
        rm -f "$dir/$file"
        case $kind in
        *-fifo) mkfifo "$dir/$file" ;;
        *-zero) ln -s /dev/zero "$dir/$file" ;;
        *-folder) mkdir -p "$dir/$file/inside" ;;
        *-huge) ln "$big" "$dir/$file" 2>/dev/null || cp "$big" "$dir/$file" ;;
        *-garbage) head -c 40000 /dev/urandom >"$dir/$file" ;;
        esac
        before=$("$save" --data-dir "$dir" get session_id)
        play "$dir" "$kind" "$menu"
        ls "$dir" | grep -q "^$file\.damaged-" || fail "$kind: the odd $file was not kept aside"
        grep -q "$file.* kept as $file\.damaged-" "$data/$kind.log" || fail "$kind: the log does not name the odd $file"
        grep -q "Error while saving data" "$data/$kind.log" && fail "$kind: a save failed"
        grep -q "could not start" "$data/$kind.log" && fail "$kind: the local back end did not start"
        [ "$("$save" --data-dir "$dir" get session_id)" -gt "$before" ] || fail "$kind: the start was not saved"
        case $kind in
        savetmp-* | prefstmp-*) ;;
        *) [ -f "$dir/$file" ] && [ ! -L "$dir/$file" ] || fail "$kind: the game did not write a new $file" ;;
        esac
        rm -rf "$dir"
    done
    rm -f "$big"
    echo "folders written: every odd file kept aside with a line, every start saved and online"
    ;;
names)
    # start FOLDER: the game in a window of its own until its save holds the
    # player's name, then closed as a desktop closes it.
    start() {
        "$(dirname "$drive")/brindlemoor" --data-dir "$1" >"$1.out" 2>&1 &
        pid=$!
        tries=0
        until "$save" --data-dir "$1" get player_name >"$1.name" 2>/dev/null; do
            tries=$((tries + 1))
            [ $tries -lt 240 ] && kill -0 $pid 2>/dev/null || {
                kill -TERM $pid 2>/dev/null
                tail -n 20 "$1.out"
                fail "the game on $1 stored no player name"
            }
            sleep 0.25
        done
        kill -TERM $pid && wait $pid
        cat "$1.name"
    }
    first=$(start "$data/one") second=$(start "$data/two")
    # One start in ten thousand draws the same number again: a third decides.
    [ "$first" != "$second" ] || second=$(start "$data/three")
    [ "$first" != "$second" ] || fail "two new folders both named the player $first"
    echo "folders names: $first and $second"
    ;;
entries)
    # The save's texts are AES in ECB mode with the two keys of the store's
    # settings; openssl rebuilds a save with one value line that is not Base64.
    keys=assets/Configs/StoreConfig.yaml
    hex() { sed -n "s/^$1: \"\(.*\)\"/\1/p" "$keys" | tr -d '\n' | xxd -p -c 256; }
    entry=$(hex securePrefsKey) blob=$(hex securePrefsSerializeKey)
    [ -n "$entry" ] && [ -n "$blob" ] || fail "cannot read the store's keys"
    played=$data/played
    "$save" --data-dir "$played" set is_using_new_level_up_data True user_level 3 user_exp 150 >/dev/null ||
        fail "cannot write the first save"
    play "$played" first "$match"
    level=$("$save" --data-dir "$played" get user_level) || fail "the played folder has no level"
    exp=$("$save" --data-dir "$played" get user_exp) || fail "the played folder has no experience"
    session=$("$save" --data-dir "$played" get session_id) || fail "the played folder has no session"
    coins_key=$(printf %s coins | openssl enc -aes-256-ecb -K "$entry" | base64 -w 0)
    openssl enc -d -aes-256-ecb -K "$blob" -in "$played/save.dat" -out "$data/plain" || fail "cannot decrypt the save"
    grep -qxF "$coins_key" "$data/plain" || fail "the save holds no coins entry"
    awk -v key="$coins_key" 'bad { print "!!notbase64!!"; bad = 0; next } { print } $0 == key { bad = 1 }' \
        "$data/plain" >"$data/damaged"
    openssl enc -aes-256-ecb -K "$blob" -in "$data/damaged" -out "$played/save.dat" || fail "cannot encrypt the save"
    play "$played" second "$match"
    ls "$played" | grep -q '^save.dat.damaged-' && fail "the save was kept aside for one entry"
    grep -q 'Error parsing save file' "$data/second.log" && fail "the load of the save failed"
    [ "$(grep -c 'The save entry coins holds "!!notbase64!!"' "$data/second.log")" = 1 ] ||
        fail "the log does not name the coins entry once"
    [ "$("$save" --data-dir "$played" get session_id)" -gt "$session" ] || fail "the session count started over"
    now_level=$("$save" --data-dir "$played" get user_level) now_exp=$("$save" --data-dir "$played" get user_exp)
    [ "$now_level" -gt "$level" ] || { [ "$now_level" = "$level" ] && [ "$now_exp" -gt "$exp" ]; } ||
        fail "the progress started over: level $now_level, experience $now_exp (was $level, $exp)"
    coins=$("$save" --data-dir "$played" get coins 2>&1) || fail "the coins entry was not written anew: $coins"
    [ "$coins" -gt 0 ] || fail "the match paid no coins ($coins)"
    echo "folders entries: level $level and session $session kept, the bad coins entry replaced by $coins"
    ;;
*) fail "no such case" ;;
esac
