#!/usr/bin/env bash
# The real editor previews a page on an X display (under a window manager
# when openbox is there), started as ./setup.sh run starts it: without the
# browser engine's switches in the environment, as whoever runs the test
# (root on the CI machine). The first preview must start the engine, keep
# the main window's X window, place and size, print nothing on the terminal,
# and the editor must then close cleanly.
# Then, with a home folder of the test's holding an ordinary site of five
# pages: each page, previewed in turn, shows whole (its stylesheet, picture,
# font and script, as the site's script tells the console); links followed
# with the keyboard stay in the preview, back home too, and only the https
# link reaches the default browser (a stand-in that records what it is
# handed).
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
if [ $rc -eq 0 ]; then
  fixture="$(cd "$(dirname "$0")/../core/preview_fixture" && pwd)"
  mkdir -p "$work/home" "$work/bin"
  cp -r "$fixture/home/website" "$work/home/"
  site="$work/home/website"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened.log"\n' "$work" > "$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  # The five pages, file1 to file5: File, Up k times, opens file k.
  printf '[User]\nLCase=False\n[Recent_Files]\nfile1=%s\nfile2=%s\nfile3=%s\nfile4=%s\nfile5=%s\n' \
    "$site/index.html" "$site/about/team.html" "$site/blog/index.html" "$site/blog/2024/post.html" \
    "$site/blog/2024/archive.html" > "$work/config/Tagloom/Tagloom.conf"
  export HOME="$work/home" PATH="$work/bin:$PATH" QT_LOGGING_RULES="tagloom.preview.console.debug=true"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    wm=""
    log="$TAGLOOM_PREVIEW_WORK/site.log"
    fail() { echo "FAIL: $*"; kill "$editor" $wm 2>/dev/null; exit 1; }
    # Waits until the console has told of the page shown whole that many times.
    shown() {
      for i in $(seq 1 100); do
        [ "$(grep -c "site-check $1 whole" "$log")" -ge "$2" ] && return 0
        kill -0 "$editor" 2>/dev/null || fail "the editor died: $(cat "$log")"
        sleep 0.2
      done
      fail "$1 did not show whole (time $2): $(grep -v "^tagloom.preview.console" "$log")"
    }
    if command -v openbox > /dev/null; then
      openbox > /dev/null 2>&1 &
      wm=$!
      sleep 1
    fi
    "$TAGLOOM_PREVIEW_BIN" > "$log" 2>&1 &
    editor=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tagloom$" | head -1)
    [ -n "$win" ] || fail "no main window"
    sleep 1
    k=0
    for title in Home Team Blog Post Archive; do
      k=$((k + 1))
      xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
      xdotool key alt+f
      sleep 0.5
      for i in $(seq 1 $k); do xdotool key Up; done
      xdotool key Return
      sleep 1
      xdotool key alt+v
      sleep 0.5
      xdotool key p
      shown "$title" 1
    done
    echo "each of the five pages shows whole in its preview"
    # The archive page: its first link (through its <base>) leads home, by the keyboard.
    xdotool key Tab Return
    shown Home 2
    # Home: Team, Post, then the web.
    xdotool key Tab Return
    shown Team 2
    xdotool key shift+Tab shift+Tab Return
    shown Home 3
    xdotool key Tab Tab Tab Return
    for i in $(seq 1 50); do [ -s "$TAGLOOM_PREVIEW_WORK/opened.log" ] && break; sleep 0.2; done
    [ "$(cat "$TAGLOOM_PREVIEW_WORK/opened.log" 2>/dev/null)" = "https://www.example.com/" ] \
      || fail "the default browser got: $(cat "$TAGLOOM_PREVIEW_WORK/opened.log" 2>/dev/null)"
    echo "links within the site stay in the preview; the web link alone went to the default browser"
    kill -TERM "$editor"
    for i in $(seq 1 50); do kill -0 "$editor" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$editor" 2>/dev/null && fail "the editor did not close on TERM"
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    exit 0
  '
  rc=$?
fi
[ $rc -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $rc
