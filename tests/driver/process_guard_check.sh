#!/bin/sh
# The program as a user's shell may start it: without standard streams, and
# under a file-size limit. Usage: process_guard_check.sh TARNWICK SOURCE_DIR
set -u
tarnwick=$1
deck=$2/tests/decks/pm_single_link
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Without standard output (or without all three standard streams) the run
# writes its message file as usual: the console text must not land in it.
for closing in '>&-' '<&- >&- 2>&-'; do
  rm -f ./*
  cp "$deck"/main.inp "$deck"/met.dat "$deck"/tarnk.ctl .
  eval "\"$tarnwick\" $closing"
  status=$?
  [ "$status" -eq 0 ] || fail "started with $closing: status $status"
  cmp -s msg.out "$deck"/expect/msg.out || fail "started with $closing: the message file differs"
done

# A write beyond the file-size limit takes the normal write-failure stop.
if ! command -v prlimit >/dev/null; then
  echo "prlimit is not installed"
  exit 77
fi
rm -f ./*
cp "$deck"/main.inp "$deck"/met.dat "$deck"/tarnk.ctl .
prlimit --fsize=4096 "$tarnwick" >console
status=$?
[ "$status" -eq 1 ] || fail "under a file-size limit: status $status"
[ "$(tail -n 1 console)" = " Error writing the file work2.tmp." ] || fail "under a file-size limit: $(tail -n 1 console)"

[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
