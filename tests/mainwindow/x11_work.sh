# Sourced by the tests that run the real editor on an X display of their
# own: checks the tools, makes a private work folder (removed on exit) with
# the folders the editor keeps things in and a program folder holding the
# templates. Sets `bin` (the editor, the script's first argument) and `work`.
bin="$1"
for tool in xvfb-run xdotool; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (./setup.sh test installs it)"; echo "0 passed, 1 failed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Tagloom" "$work/runtime" "$work/program"
chmod 700 "$work/runtime"
cp -r "$(dirname "$bin")/Templates" "$work/program/" 2>/dev/null || mkdir -p "$work/program/Templates"
