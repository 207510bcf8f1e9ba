# Sourced by the scripts that drive programs through an X server: checks
# the tools they need, makes a work folder ($work) that goes at the end with
# every process listed in $started, and sets $DISPLAY: the one given (an X
# server with a window manager, so that the windows take the focus), or
# else Xvfb and openbox of its own on a free display.
#
# Usage: . "$(dirname "$0")/x_session.sh" <script name>

x_session_name=$1

for tool in xdotool python3; do
    command -v "$tool" >/dev/null || { echo "$x_session_name: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null && command -v openbox >/dev/null \
        || { echo "$x_session_name: no DISPLAY, and Xvfb or openbox is missing" >&2; exit 1; }
    display=90
    while [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
    Xvfb :$display -screen 0 1280x800x24 >/dev/null 2>&1 &
    started+=($!)
    export DISPLAY=:$display
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    started+=($!)
    sleep 1
fi
