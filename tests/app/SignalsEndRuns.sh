#!/usr/bin/env bash
# SIGTERM and SIGINT end every kind of run promptly (within a few seconds, where the run would go
# on for minutes) with the status of the signal (128 + its number), the store intact; a crash
# (kill -SEGV) leaves a backtrace in the run's log file and says where on standard error.
# Usage: SignalsEndRuns.sh GAME WORK
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export XDG_STATE_HOME=$work/state HOME=$work/home
unset FIELDOPS_ASSETS
logs=$XDG_STATE_HOME/fieldops
pid=

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/out" ] && cat "$work/out" >&2
  exit 1
}
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true' EXIT

# Starts the game in the background, and waits until its frames run: the boot scene's
# advertising service has said so in the run's log.
start() {
  rm -rf "$logs"
  # SDL and Mesa leave a few kilobytes unfreed with every GL context (as for the scenarios).
  local sanitizer=${ASAN_OPTIONS:-}
  if [[ " $* " == *" --offscreen "* ]]; then sanitizer="$sanitizer:detect_leaks=0"; fi
  ASAN_OPTIONS=$sanitizer "$game" "$@" >"$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    if grep -qs "ads: initialised" "$logs"/fieldops-*.log; then
      sleep 0.5  # into the menu, whose first start writes the store
      return
    fi
    kill -0 "$pid" 2>/dev/null || fail "$* ended before it was signalled"
    sleep 0.1
  done
  fail "$*: no frames after 30 s"
}

# Sends SIGNAL and waits (at most 10 s) for the run to end; its status is in $status.
signal_and_wait() {
  kill "-$1" "$pid"
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      pid=
      return
    fi
    sleep 0.1
  done
  fail "still running 10 s after SIG$1"
}

# The store a stopped run leaves opens as it was written, with nothing set aside as damaged.
store_holds() {
  printf '%s\n' "$2" >"$work/check.script"
  "$game" --headless --script "$work/check.script" --prefs "$1" >"$work/check.out" 2>&1 ||
    fail "the store after the signal: $(cat "$work/check.out")"
  if compgen -G "$1.corrupt-*" >/dev/null; then fail "the store was set aside as damaged"; fi
}

# Headless frames of the menu take well under a microsecond: hours of them.
{
  echo "pref-set int Gold 4321"
  for _ in $(seq 2000); do echo "wait 3600"; done
} >"$work/long.script"
cases=(
  "TERM 143 --offscreen --script $work/long.script --prefs $work/offscreen.db"
  "TERM 143 --headless --script $work/long.script --prefs $work/script.db"
  "INT 130 --headless --scene boot --prefs $work/scene.db"
)
for entry in "${cases[@]}"; do
  read -r signal expected args <<<"$entry"
  # shellcheck disable=SC2086
  start $args
  signal_and_wait "$signal"
  [ "$status" -eq "$expected" ] || fail "$args: SIG$signal gave status $status, not $expected"
  grep -q "fieldops: stopped by SIG$signal" "$work/out" || fail "$args: no word of SIG$signal"
  grep -q "run: stopped by SIG$signal, status $expected" "$logs"/fieldops-*.log ||
    fail "$args: the log's last line"
  store=${args##* }
  case $args in
    *--script*) store_holds "$store" "expect-pref int Gold 4321" ;;
    *) store_holds "$store" "expect-pref text Weapon1 Unlocked" ;;  # the menu's first start wrote it
  esac
done

start --headless --scene boot --prefs "$work/crash.db"
signal_and_wait SEGV  # (the shell reports the fault)
[ "$status" -ne 0 ] || fail "a crash ended with status 0"
log=$(ls "$logs"/fieldops-*.log)
grep -q "fieldops: crashed (SIGSEGV); a backtrace is in $log" "$work/out" ||
  fail "the crash did not say where its backtrace is"
grep -q "^crash: SIGSEGV; backtrace:" "$log" || fail "no crash report in $log"
[ "$(grep -c '\[0x[0-9a-f]*\]$' "$log")" -ge 3 ] || fail "no backtrace in $log: $(cat "$log")"
echo "every run ended on its signal"
