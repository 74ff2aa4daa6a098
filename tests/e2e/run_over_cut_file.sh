#!/bin/sh
# run_over_cut_file.sh <program> <asset tree> <scratch folder> <data file>:
# runs the program over a copy of the asset tree whose data file (a path below
# the tree) is cut to half its size, then prints its exit status and what it
# wrote on standard error, each line prefixed "stderr: ".
set -u
rm -rf "$3"
mkdir -p "$3"
cp -R "$2/." "$3"
size=$(wc -c <"$2/$4")
head -c $((size / 2)) "$2/$4" >"$3/$4"
PLATFORM_ASSET_ROOT="$3" "$1" 2>"$3/stderr.txt"
echo "status $?"
sed 's/^/stderr: /' "$3/stderr.txt"
