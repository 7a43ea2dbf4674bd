#!/bin/sh
# Plays one road script on a fresh data folder. A script may open with
#   # save: KEY VALUE ...    pairs written into the store before the game starts
#   # drive: OPTIONS         further options of the driver (--clock, --ads ...)
# Usage: run.sh DRIVE SAVE DATA SCRIPT
set -e
drive=$1 save=$2 data=$3 script=$4
rm -rf "$data"
mkdir -p "$data"
pairs=$(sed -n 's/^# save: //p' "$script")
options=$(sed -n 's/^# drive: //p' "$script")
# shellcheck disable=SC2086
[ -z "$pairs" ] || "$save" --data-dir "$data" set $pairs >/dev/null
# shellcheck disable=SC2086
exec "$drive" --data-dir "$data" $options "$script"
