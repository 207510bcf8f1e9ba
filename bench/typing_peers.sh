#!/bin/bash
# CPU time per typed key in a 50 MB document, typed through the X server
# into three programs side by side, round after round: the editor; a bare
# QPlainTextEdit given the file, in the editor's fixed-width font and
# without wrapping (both shown by bench_editor --show); and FeatherPad, a
# peer editor, with its own settings, where it is installed. Each round starts each
# program afresh on the file, sizes its window to 1000 x 720, puts the caret
# at the start of the text and types lines of text, each ended by Return,
# with xdotool; the figure is the program's own CPU time (utime + stime from
# /proc) over the typing and what it painted after, divided by the keys.
# Medians of the rounds.
#
# Usage: bench/typing_peers.sh <build/bin> [rounds, default 5] [lines, default 12]
# Runs on $DISPLAY when it is set (an X server with a window manager, so
# that the windows take the focus), or else starts Xvfb and openbox of its
# own on a free display.

set -euo pipefail

bin=$(cd "${1:?usage: typing_peers.sh <build/bin> [rounds] [lines]}" && pwd)
rounds=${2:-5}
lines=${3:-12}
line='lorem ipsum dolor sit amet consectetur adipis'

. "$(dirname "$0")/x_session.sh" typing_peers

# Private folders: no setting, lock or cache of the user's is read or written.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export TAGLOOM_PROGRAM_DIR=$bin
export QT_QPA_PLATFORM=xcb

page=$work/big.html
"$bin/bench_editor" --page "$page" 50

ticks=$(getconf CLK_TCK)
# Busy: more than 100 ms of CPU in the last 2 s (a blinking caret takes a
# few).
busy() { python3 -c "import sys; sys.exit(0 if $2 - $1 > 100 else 1)"; }
cpu_ms() { awk -v hz="$ticks" '{ print ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }

# The text typed: the lines, each with its Return (xdotool types "\r" as
# Return; "\n" would be Linefeed, which text boxes ignore).
text=''
for _ in $(seq "$lines"); do text+="$line"$'\r'; done
keys=${#text}

# Starts the program, types the text into it and prints its CPU time per key.
type_into() {
    local pid window before after
    "$@" >"$work/out" 2>&1 &
    pid=$!
    started+=($pid)
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | tail -1)
    # The window is up; the file is in once the program goes idle.
    local last=-1000 now
    while now=$(cpu_ms "$pid"); busy "$last" "$now"; do last=$now; sleep 2; done
    xdotool windowsize "$window" 1000 720 windowactivate --sync "$window"
    sleep 1
    xdotool key --window "$window" ctrl+Home
    sleep 1
    before=$(cpu_ms "$pid")
    xdotool type --delay 25 "$text"
    sleep 2
    after=$(cpu_ms "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    python3 -c "print('%.2f' % (($after - $before) / $keys))"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

editor=() box=() peer=()
have_peer=1
command -v featherpad >/dev/null || have_peer=0
for round in $(seq "$rounds"); do
    editor+=("$(type_into "$bin/bench_editor" --show editor "$page")")
    box+=("$(type_into "$bin/bench_editor" --show box "$page")")
    [ $have_peer = 1 ] && peer+=("$(type_into featherpad --standalone "$page")")
    echo "round $round of $rounds: editor ${editor[-1]} ms, box ${box[-1]} ms${peer:+, FeatherPad ${peer[-1]} ms}" >&2
done

echo "CPU per typed key, 50 MB document, $lines lines of text with Return typed at its start"
echo "($keys keys through xdotool on $DISPLAY; process CPU time; medians of $rounds rounds, each program started afresh)"
printf '%-34s %8s\n' "editor" "$(median "${editor[@]}") ms"
printf '%-34s %8s\n' "bare QPlainTextEdit (same font)" "$(median "${box[@]}") ms"
if [ $have_peer = 1 ]; then
    printf '%-34s %8s\n' "FeatherPad (its defaults)" "$(median "${peer[@]}") ms"
    python3 -c "r = $(median "${editor[@]}") / $(median "${peer[@]}")
print('%-34s %7.2fx  goal <= 1x%s' % ('editor / FeatherPad', r, '' if r <= 1 else '  MISSED'))"
else
    echo "FeatherPad is not installed: its row is skipped (apt-get install featherpad)"
fi
