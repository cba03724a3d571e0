# Sourced by the scripts that run Windows programs: a private prefix, quiet Wine, a display.
WAYLEDGER_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$WAYLEDGER_ROOT/build/windows/wine-prefix}"
export WINEDEBUG=-all

# Runs the command with a display: the caller's, or a private Xvfb server for its duration.
with_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$@"
  fi
}
