#!/bin/bash
# File > Open of many small pages, driven through the X server in the
# editor and in Kate (apt-get install kate; its row is skipped without it),
# and in FeatherPad where it is installed, each through its own File > Open
# and its own file dialog: Ctrl+O, the folder's path typed into the file
# name box and Return, Shift+Tab into the list of files, Ctrl+A, and the
# Return that opens them. The figure is the wall time from that Return to
# the moment the program has done its work: its CPU time (utime + stime
# from /proc) no longer rising, within 30 ms, for 2 s (the caret's blinking
# costs next to nothing); beside it, the CPU time the program took (all its
# threads). Each round starts each program afresh, with its own settings;
# medians of the rounds.
#
# Usage: bench/openfiles_peers.sh <build/bin> [rounds, default 3] [files, default 500] [KB, default 2]
# Runs on $DISPLAY when it is set (an X server with a window manager, so
# that the windows take the focus), or else starts Xvfb and openbox of its
# own on a free display.

set -euo pipefail

bin=$(cd "${1:?usage: openfiles_peers.sh <build/bin> [rounds] [files] [KB]}" && pwd)
rounds=${2:-3}
files=${3:-500}
kilobytes=${4:-2}

. "$(dirname "$0")/x_session.sh" openfiles_peers

export QT_QPA_PLATFORM=xcb TAGLOOM_PROGRAM_DIR=$bin
pages=$work/pages
XDG_RUNTIME_DIR=$work "$bin/bench_openfiles" --pages "$pages" "$files" "$kilobytes"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }

# Waits until the program has been idle for 2 s and prints two figures in
# ms: the wall time from `since` to the first moment its CPU time came
# within 30 ms of where it ended, and the CPU time it took from `since`.
time_to_idle() {
    local pid=$1 since=$2 quiet=$((2000 / 50)) slack=$((30 * ticks / 1000 + 1))
    local times=() cpus=() still=0 first last
    first=$(cpu_ticks "$pid")
    last=$first
    while [ "$still" -lt "$quiet" ]; do
        sleep 0.05
        local cpu
        cpu=$(cpu_ticks "$pid")
        times+=("$(now_ms)")
        cpus+=("$cpu")
        if [ $((cpu - last)) -le 1 ]; then still=$((still + 1)); else still=0; fi
        last=$cpu
    done
    local final=${cpus[-1]} i
    for i in "${!cpus[@]}"; do
        if [ $((final - cpus[i])) -lt "$slack" ]; then
            echo "$((times[i] - since)) $(((final - first) * 1000 / ticks))"
            return
        fi
    done
}

# Starts the program with settings of its own, opens every page through its
# File > Open and prints the time that took.
open_in() {
    local name=$1; shift
    local home=$work/home-$name
    rm -rf "$home"
    mkdir -p "$home/config/Tagloom" "$home/cache" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    # A known user of the editor: no first-run box.
    printf '[User]\nLCase=False\n' >"$home/config/Tagloom/Tagloom.conf"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
        XDG_RUNTIME_DIR=$home/runtime "$@" >"$work/out-$name" 2>&1 &
    local pid=$!
    started+=($pid)
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | tail -1)
    time_to_idle "$pid" "$(now_ms)" >/dev/null
    xdotool windowsize "$window" 1000 720 windowactivate --sync "$window"
    sleep 1
    xdotool key --window "$window" ctrl+o
    local dialog=''
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | tail -1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || { echo "openfiles_peers: $name showed no file dialog" >&2; exit 1; }
    xdotool windowactivate --sync "$dialog"
    sleep 1
    xdotool type --delay 10 "$pages/"
    xdotool key Return
    sleep 2
    xdotool key shift+Tab ctrl+a
    sleep 2
    local since
    since=$(now_ms)
    xdotool key Return
    time_to_idle "$pid" "$since" >"$work/figures"
    cat "$work/figures"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The wall times and the CPU times of each program's rounds.
editor=() kate=() feather=() editor_cpu=() kate_cpu=() feather_cpu=()
have_kate=1 have_feather=1
command -v kate >/dev/null || have_kate=0
command -v featherpad >/dev/null || have_feather=0
for round in $(seq "$rounds"); do
    read -r wall cpu < <(open_in tagloom "$bin/tagloom")
    editor+=("$wall") editor_cpu+=("$cpu")
    if [ $have_kate = 1 ]; then
        read -r wall cpu < <(open_in kate kate -n)
        kate+=("$wall") kate_cpu+=("$cpu")
    fi
    if [ $have_feather = 1 ]; then
        read -r wall cpu < <(open_in featherpad featherpad --standalone)
        feather+=("$wall") feather_cpu+=("$cpu")
    fi
    echo "round $round of $rounds: editor ${editor[-1]} ms${kate:+, Kate ${kate[-1]} ms}${feather:+, FeatherPad ${feather[-1]} ms}" >&2
done

echo "$files pages of $kilobytes KB in one File > Open, through each program's own file dialog on $DISPLAY"
echo "(from the Return that opens them to the program idle; medians of $rounds rounds, each started afresh)"
printf '%-34s %10s %10s\n' "" "wall" "CPU"
printf '%-34s %7s ms %7s ms\n' "editor" "$(median "${editor[@]}")" "$(median "${editor_cpu[@]}")"
if [ $have_kate = 1 ]; then
    printf '%-34s %7s ms %7s ms\n' "Kate" "$(median "${kate[@]}")" "$(median "${kate_cpu[@]}")"
    python3 -c "r = $(median "${editor[@]}") / $(median "${kate[@]}")
c = $(median "${editor_cpu[@]}") / $(median "${kate_cpu[@]}")
print('%-34s %9.2fx %9.2fx  goal: wall <= 1x%s' % ('editor / Kate', r, c, '' if r <= 1 else '  MISSED'))"
else
    echo "Kate is not installed: its row is skipped (apt-get install kate)"
fi
if [ $have_feather = 1 ]; then
    printf '%-34s %7s ms %7s ms\n' "FeatherPad" "$(median "${feather[@]}")" "$(median "${feather_cpu[@]}")"
fi
