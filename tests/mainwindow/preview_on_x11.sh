#!/usr/bin/env bash
# The real editor previews a page on an X display (under a window manager
# when openbox is there), started as ./setup.sh run starts it: without the
# browser engine's switches in the environment, as whoever runs the test
# (root on the CI machine). The first preview must start the engine, keep
# the main window's X window, place and size, print nothing on the terminal,
# and the editor must then close cleanly.
set -u
. "$(dirname "$0")/x11_work.sh"
mkdir -p "$work/site"
printf '<html><body style="background: #c00"><h1>Previewed</h1></body></html>\r\n' > "$work/site/page.html"
# The page is the one recent file: File, the last item, opens it.
printf '[User]\nLCase=False\n[Recent_Files]\nfile1=%s\n' "$work/site/page.html" > "$work/config/Tagloom/Tagloom.conf"

unset QTWEBENGINE_CHROMIUM_FLAGS QTWEBENGINE_DISABLE_SANDBOX QT_QUICK_BACKEND
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
export TAGLOOM_PROGRAM_DIR="$work/program" TAGLOOM_PREVIEW_BIN="$bin" TAGLOOM_PREVIEW_WORK="$work"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  wm=""
  fail() { echo "FAIL: $*"; kill "$editor" $wm 2>/dev/null; exit 1; }
  descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do echo "$child"; descendants "$child"; done
  }
  # A page process: the engine forks it from its zygote, so it is a
  # QtWebEngineProcess whose parent is one too.
  has_renderer() {
    local p parent
    for p in $(descendants "$editor"); do
      parent=$(ps -o ppid= -p "$p" | tr -d " ")
      [ "$(ps -o comm= -p "$p")" = QtWebEngineProc ] && [ "$(ps -o comm= -p "$parent")" = QtWebEngineProc ] && return 0
    done
    return 1
  }
  if command -v openbox > /dev/null; then
    openbox > /dev/null 2>&1 &
    wm=$!
    echo "under openbox"
    sleep 1
  fi
  "$TAGLOOM_PREVIEW_BIN" > "$TAGLOOM_PREVIEW_WORK/editor.log" 2>&1 &
  editor=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tagloom$" | head -1)
  [ -n "$win" ] || fail "no main window"
  sleep 1
  before=$(xdotool getwindowgeometry "$win")
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
  xdotool key alt+f
  sleep 0.5
  xdotool key Up Return
  # View > Preview until the engine shows the page (the document may take
  # a moment to open).
  for attempt in $(seq 1 10); do
    sleep 1
    xdotool key alt+v
    sleep 0.5
    xdotool key p
    for i in $(seq 1 15); do
      has_renderer && break 2
      kill -0 "$editor" 2>/dev/null || fail "the editor died on the preview: $(cat "$TAGLOOM_PREVIEW_WORK/editor.log")"
      sleep 0.2
    done
  done
  has_renderer || fail "the preview did not start its browser"
  echo "the preview shows the page"
  sleep 2
  kill -0 "$editor" 2>/dev/null || fail "the editor died after the preview: $(cat "$TAGLOOM_PREVIEW_WORK/editor.log")"
  now=$(xdotool search --onlyvisible --name "^Tagloom$" | head -1)
  [ "$now" = "$win" ] || fail "the main window was replaced: X window $win became $now"
  after=$(xdotool getwindowgeometry "$win")
  [ "$before" = "$after" ] || fail "the main window moved or changed size: $before / $after"
  echo "main window $win kept its place and size"
  [ -s "$TAGLOOM_PREVIEW_WORK/editor.log" ] && fail "the terminal got: $(cat "$TAGLOOM_PREVIEW_WORK/editor.log")"
  echo "nothing on the terminal"

  kill -TERM "$editor"
  for i in $(seq 1 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$editor" 2>/dev/null && fail "the editor did not close on TERM"
  wait "$editor"; rc=$?
  [ "$rc" -eq 0 ] || fail "the editor ended with $rc"
  echo "editor closed cleanly"
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  exit 0
'
rc=$?
[ $rc -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $rc
