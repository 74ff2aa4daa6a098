#!/bin/sh
# run_until_term.sh <program> <seconds>: starts the program, lets it run, ends
# it with SIGTERM and passes when it exits with status 0.
"$1" &
pid=$!
sleep "$2"
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended by itself with status $?" >&2
  exit 1
fi
kill -TERM "$pid"
wait "$pid"
status=$?
echo "exit status $status"
test "$status" -eq 0
