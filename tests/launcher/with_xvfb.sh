#!/bin/sh
# Runs a command with an X server of its own: keyboard focus belongs to a whole display,
# so test programs running side by side must not share one. Without Xvfb the command runs
# with no display, and the tests that need one skip.
unset DISPLAY WAYLAND_DISPLAY
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
if [ -n "${VANTOR_SANITIZE:-}" ]; then
    export G_SLICE=always-malloc G_DEBUG=gc-friendly
fi

folder=$(mktemp -d) || exec "$@"
mkfifo "$folder/display"
server=""
if command -v Xvfb >/dev/null 2>&1; then
    # -noreset: a server that resets when its last client leaves refuses the next one for a while.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$folder/display" 2>"$folder/log" &
    server=$!
    # Xvfb writes its display number once it accepts clients; EOF if it gives up.
    read -r number <"$folder/display" || number=""
    if [ -n "$number" ]; then
        export DISPLAY=":$number"
    else
        echo "with_xvfb: Xvfb did not start: $(cat "$folder/log")" >&2
        server=""
    fi
fi
"$@"
status=$?
if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
fi
rm -rf "$folder"
exit $status
