#!/bin/sh
# The framework as a library for another program. Installs the layers with
# their headers and CMake package into a fresh folder, builds the small host
# under tests/package/host against that copy as an outside project would
# (find_package and two targets, nothing of this tree's src/), and runs it
# without a display: it boots from its own manifest, logs in against the local
# back end, counts a quest step, watches a rewarded ad, opens the tracker
# window and quits cleanly.
#   run-package.sh CMAKE BUILD_DIR SOURCE_DIR [CXX_FLAGS]
set -u
cmake=$1 build=$2 source=$3 flags=${4:-}
work=$(mktemp -d /tmp/brindlemoor-package.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package: $*"
    exit 1
}
show() {
    cat "$1"
    fail "$2"
}

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
[ -f "$work/prefix/lib/cmake/Brindlemoor/BrindlemoorConfig.cmake" ] || fail "no CMake package was installed"
[ -f "$work/prefix/include/brindlemoor/rewards/Quillory.h" ] || fail "the headers were not installed"

generator=
command -v ninja >/dev/null && generator="-G Ninja"
launcher=
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# shellcheck disable=SC2086 # the two options are one word each, or nothing
"$cmake" -S "$source/tests/package/host" -B "$work/build" $generator $launcher -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    >"$work/configure.log" 2>&1 || show "$work/configure.log" "the host does not configure against the package"
"$cmake" --build "$work/build" >"$work/build.log" 2>&1 || show "$work/build.log" "the host does not build"

unset BRINDLE_ASSETS
cd "$work" || exit 1
"$work/build/package-host" --data-dir "$work/data" >"$work/out" 2>"$work/err"
code=$?
cat "$work/out"
cat "$work/err" >&2
[ "$code" -eq 0 ] || fail "the host answered $code"
grep -q "^greeter: Welcome back, player " "$work/out" || fail "the host's own module saw no login"
grep -q '"path":"/Client/LoginWithCustomID"' "$work/data/requests.jsonl" ||
    fail "the back end's request log holds no login"
grep -q 'org.example.packagehost' "$work/data/requests.jsonl" || fail "the uploads do not name the host's application"
echo "package: a host of its own builds and runs on the installed framework"
