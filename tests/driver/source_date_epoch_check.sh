#!/bin/sh
# SOURCE_DATE_EPOCH as a user's shell sets it: one fixed UTC time for every
# clock reading, so two runs of one deck write the same bytes; a malformed
# value gives one warning on standard error and the system clock.
# Usage: source_date_epoch_check.sh TARNWICK SOURCE_DIR
set -u
tarnwick=$1
deck=$2/tests/decks/pm_single_link
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
files="msg.out work1.tmp work2.tmp report.out links.out series.csv"

# Runs the deck in a fresh folder $work/$1 with SOURCE_DATE_EPOCH set to $2
# (unset when there is no $2).
run() {
  mkdir "$work/$1" && cp "$deck"/main.inp "$deck"/met.dat "$deck"/tarnk.ctl "$work/$1" || exit 1
  if [ $# -ge 2 ]; then
    (cd "$work/$1" && SOURCE_DATE_EPOCH=$2 "$tarnwick" >console 2>voice)
  else
    (cd "$work/$1" && env -u SOURCE_DATE_EPOCH "$tarnwick" >console 2>voice)
  fi
  status=$?
  [ "$status" -eq 0 ] || fail "run $1: status $status"
}

# 1262682187 is 5 January 2010, 09:03:07 UTC: every header of the report and
# of the link file shows that date and time, whatever the local time zone.
run first 1262682187
run second 1262682187
for name in console $files; do
  cmp -s "$work/first/$name" "$work/second/$name" || fail "two runs with SOURCE_DATE_EPOCH: $name differs"
done
[ -s "$work/first/voice" ] && fail "a well-formed SOURCE_DATE_EPOCH: $(cat "$work/first/voice")"
for name in report.out links.out; do
  lines=$(grep -c 'DATE : \|TIME : ' "$work/first/$name")
  fixed=$(grep -c 'DATE :  1/ 5/10 \|TIME :  9: 3: 7' "$work/first/$name")
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$fixed" ] || fail "$name: $fixed of $lines header lines show 1/ 5/10 9: 3: 7"
done
export TZ=America/New_York
run zoned 1262682187
unset TZ
cmp -s "$work/first/report.out" "$work/zoned/report.out" || fail "the time zone changed the report"

# A malformed value: one warning, the system clock's local date, the same console.
before=$(date +'%_m/%_d/%y')
run malformed 5-jan-2010
after=$(date +'%_m/%_d/%y')
expected="tarnwick: warning: SOURCE_DATE_EPOCH is set to '5-jan-2010', which is not a whole number of seconds from 0 to 253402300799; the page headers show the system clock's date and time instead."
[ "$(cat "$work/malformed/voice")" = "$expected" ] || fail "malformed value: standard error is: $(cat "$work/malformed/voice")"
cmp -s "$work/first/console" "$work/malformed/console" || fail "malformed value: the console differs"
shown=$(grep -m 1 'DATE : ' "$work/malformed/report.out" | cut -c13-20)
[ "$shown" = "$before" ] || [ "$shown" = "$after" ] || fail "malformed value: report dated '$shown', not $before"

# A value with escape bytes (ESC [ 2 J clears a terminal): shown with the
# bytes made visible; --quiet says nothing of it.
mkdir "$work/escaped" && cp "$deck"/main.inp "$deck"/met.dat "$deck"/tarnk.ctl "$work/escaped" || exit 1
escape=$(printf '\033[2J')
(cd "$work/escaped" && SOURCE_DATE_EPOCH="$escape" "$tarnwick" >console 2>voice) || fail "escaped value: status $?"
expected="tarnwick: warning: SOURCE_DATE_EPOCH is set to '\\e[2J', which is not a whole number of seconds from 0 to 253402300799; the page headers show the system clock's date and time instead."
[ "$(cat "$work/escaped/voice")" = "$expected" ] || fail "escaped value: standard error is: $(cat -v "$work/escaped/voice")"
(cd "$work/escaped" && SOURCE_DATE_EPOCH="$escape" "$tarnwick" --quiet >console 2>voice) || fail "--quiet: status $?"
[ -s "$work/escaped/voice" ] && fail "--quiet: $(cat -v "$work/escaped/voice")"

# Unset: nothing said, the system clock.
run unset
[ -s "$work/unset/voice" ] && fail "unset: $(cat "$work/unset/voice")"

[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
