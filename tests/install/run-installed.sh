#!/bin/sh
# Installs the game into a fresh folder outside any source tree and plays it
# from there, so that every program has to find the installed assets itself.
#   run-installed.sh CMAKE BUILD_DIR
# The back end runs on its own from the installed copy; the game plays the
# start of a match in the driver against it; the save tool reads what it left.
set -u
cmake=$1 build=$2
prefix=$(mktemp -d /tmp/brindlemoor-installed.XXXXXX) || exit 1
backend=
cleanup() {
    [ -n "$backend" ] && kill "$backend" 2>/dev/null && wait "$backend" 2>/dev/null
    rm -rf "$prefix"
}
trap cleanup EXIT
fail() {
    echo "installed: $*"
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
unset BRINDLE_ASSETS
cd "$prefix" || exit 1
[ -f share/brindlemoor/Scenes/Main.yaml ] || fail "the assets were not installed"
for program in bin/brindlemoor*; do
    "$program" --help >/dev/null || fail "$program --help failed"
done

mkdir -p data
bin/brindlemoor-backend --data-dir data/backend >data/backend.out 2>data/backend.log &
backend=$!
url=
for _ in $(seq 50); do
    url=$(head -n 1 data/backend.out)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || fail "the back end printed no address: $(cat data/backend.log)"
curl -sf "$url/privacy" >/dev/null || fail "the back end does not serve its installed pages"

bin/brindlemoor-drive --data-dir data/game --backend "$url" - <<'SCRIPT' || fail "the driver failed"
consent
until "PLAY" 10
tap @LoadLoadingScene
until-scene Game 20
autoplay on
wait 5
match
SCRIPT
bin/brindlemoor-save --data-dir data/game get player_name >/dev/null || fail "the save tool cannot read the save"
echo "installed: the game plays from $prefix"
