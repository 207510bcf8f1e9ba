#!/usr/bin/env bash
# Starts the real editor under Xvfb: its main window must come up; a second
# start while it runs must refuse, end at once and leave the settings alone;
# a polite close must end the first one cleanly. Once with a runtime folder
# for the single-instance lock, once without one.
set -u
. "$(dirname "$0")/x11_work.sh"
mkdir -p "$work/tmp"
printf '[User]\nLCase=False\n' > "$work/config/Tagloom/Tagloom.conf"

# A real X display, whatever the other tests run on.
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" TAGLOOM_PROGRAM_DIR="$work/program"
export TAGLOOM_SMOKE_BIN="$bin" TAGLOOM_SMOKE_WORK="$work"

rc=0
for runtime in with without; do
echo "-- $runtime a runtime folder"
if [ "$runtime" = with ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
else
  unset XDG_RUNTIME_DIR
  export TMPDIR="$work/tmp"
fi
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  fail() { echo "FAIL: $*"; kill "$first" 2>/dev/null; exit 1; }
  "$TAGLOOM_SMOKE_BIN" > "$TAGLOOM_SMOKE_WORK/first.log" 2>&1 &
  first=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tagloom$" | head -1)
  [ -n "$win" ] || fail "no main window"
  echo "main window $win is up"
  before=$(sha1sum "$XDG_CONFIG_HOME/Tagloom/Tagloom.conf")

  "$TAGLOOM_SMOKE_BIN" > "$TAGLOOM_SMOKE_WORK/second.log" 2>&1 &
  second=$!
  # The refusal box is a window of the second process; answer it.
  box=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$second" --name "^Tagloom$" | head -1)
  [ -n "$box" ] || fail "second start showed no refusal box"
  # No window manager here: give the box the keyboard focus ourselves.
  sleep 0.5
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for i in $(seq 1 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$second" 2>/dev/null && fail "second start did not end"
  wait "$second"; rc=$?
  [ "$rc" -eq 0 ] || fail "second start ended with $rc"
  after=$(sha1sum "$XDG_CONFIG_HOME/Tagloom/Tagloom.conf")
  [ "$before" = "$after" ] || fail "second start touched the settings"
  kill -0 "$first" 2>/dev/null || fail "first editor died"
  echo "second start refused"

  kill -TERM "$first"
  for i in $(seq 1 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$first" 2>/dev/null && fail "editor did not close on TERM"
  wait "$first"; rc=$?
  [ "$rc" -eq 0 ] || fail "editor ended with $rc"
  echo "editor closed cleanly"
' || { rc=1; break; }
done
if [ $rc -eq 0 ]; then
  # Without a runtime folder the lock went to a folder of the user's own.
  [ -d "$work/tmp/tagloom-$(id -u)" ] && [ "$(stat -c %a "$work/tmp/tagloom-$(id -u)")" = 700 ] \
    || { echo "FAIL: no private lock folder in $work/tmp"; rc=1; }
fi
[ $rc -eq 0 ] && echo "1 passed, 0 failed" || { cat "$work"/*.log 2>/dev/null; echo "0 passed, 1 failed"; }
exit $rc
