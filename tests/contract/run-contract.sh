#!/bin/sh
# Runs the wire contract test: the back end's own client library, installed
# from the committed lock file, against the local back end.
#   run-contract.sh BACKEND DRIVE WORK
# The client goes into WORK/node_modules the first time, or when the lock file
# changes; from then on the test needs no network.
set -u
here=$(cd "$(dirname "$0")" && pwd)
backend=$1 drive=$2 work=$3

for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "contract: $tool is missing; tools/setup.sh installs it"
        exit 1
    fi
done

mkdir -p "$work" || exit 1
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" ||
    [ ! -f "$work/node_modules/playfab-sdk/package.json" ]; then
    rm -f "$work/package-lock.json"
    cp "$here/package.json" "$here/.npmrc" "$work/" && cp "$here/package-lock.json" "$work/package-lock.json.new" || exit 1
    mv "$work/package-lock.json.new" "$work/package-lock.json"
    if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
        rm -f "$work/package-lock.json"
        echo "contract: the client library could not be installed from the lock file; the package registry must be reachable once"
        exit 1
    fi
fi

CONTRACT_MODULES="$work/node_modules" BRINDLE_BACKEND="$backend" BRINDLE_DRIVE="$drive" \
    exec node --test "$here/contract.test.mjs"
