#!/usr/bin/env bash
# The session ends (TERM) while the editor, just started, asks about a save
# that never finished: the main window closes at once, the question stays
# until it is answered, its answer is carried out, and then the editor ends
# (it must not stay behind without a window, holding its single-instance
# lock).
#
# Usage: end_at_startup_question.sh <tagloom> <file_rewrite_child>
set -u
. "$(dirname "$0")/x11_work.sh"
child="$2"
printf '[User]\nLCase=False\n' > "$work/config/Tagloom/Tagloom.conf"

# A page with a second name (so it is written in place), its save killed
# halfway by the file-writing child; its journal is put where the editor
# looks for it.
site="$work/site"
mkdir -p "$site"
for i in $(seq 2000); do printf '<P>line %d: old text</P>\r\n' "$i"; done > "$site/page.html"
for i in $(seq 2000); do printf '<P>line %d: new text</P>\r\n' "$i"; done > "$work/new bytes"
cp "$site/page.html" "$work/old bytes"
ln "$site/page.html" "$site/other.html"
(XDG_CACHE_HOME="$work/child-cache" FILE_REWRITE_CHILD_KILL_AT="half written" QT_QPA_PLATFORM=offscreen \
  "$child" save "$site/page.html" "$work/new bytes"; true) > /dev/null 2>&1
cmp -s "$site/page.html" "$work/old bytes" && { echo "FAIL: the killed save left the page whole"; echo "0 passed, 1 failed"; exit 1; }
mkdir -p "$work/cache/Tagloom/Tagloom"
cp -r "$work/child-cache/file_rewrite_child/journal" "$work/cache/Tagloom/Tagloom/"

export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export TAGLOOM_PROGRAM_DIR="$work/program"
export TAGLOOM_BIN="$bin" TAGLOOM_WORK="$work" TAGLOOM_PAGE="$site/page.html"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  fail() { echo "FAIL: $*"; kill -KILL "$editor" 2>/dev/null; exit 1; }
  "$TAGLOOM_BIN" > "$TAGLOOM_WORK/editor.log" 2>&1 &
  editor=$!
  box=$(timeout 60 xdotool search --sync --onlyvisible --name "^Interrupted Save$" | head -1)
  [ -n "$box" ] || fail "no question about the interrupted save"
  echo "the question is up"

  kill -TERM "$editor"
  for i in $(seq 1 150); do
    [ -z "$(xdotool search --onlyvisible --name "^Tagloom$" 2>/dev/null)" ] && break
    sleep 0.2
  done
  [ -z "$(xdotool search --onlyvisible --name "^Tagloom$" 2>/dev/null)" ] || fail "the main window stayed on TERM"
  kill -0 "$editor" 2>/dev/null || fail "the editor ended without an answer to its question"
  echo "the main window closed, the question stays"

  # No window manager here: give the box the keyboard focus ourselves.
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for i in $(seq 1 150); do kill -0 "$editor" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$editor" 2>/dev/null && fail "the editor stayed behind without a window"
  wait "$editor"; rc=$?
  [ "$rc" -eq 0 ] || fail "the editor ended with $rc"
  cmp -s "$TAGLOOM_PAGE" "$TAGLOOM_WORK/old bytes" || fail "Yes did not put the old text back"
  echo "the old text is back, and the editor ended"
' && { echo "1 passed, 0 failed"; exit 0; }
cat "$work"/editor.log 2>/dev/null
echo "0 passed, 1 failed"
exit 1
