#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb that lives only as long as the command.
#
#   tools/with-display.sh <command> [arguments...]
#
# The screen is 1920 x 1080 x 24 unless LUMENITE_XVFB_SCREEN gives another (e.g. 1600x1000x24,
# or 3840x2160x24, where an editor at scale 2 fits).
#
# The tests prefer headless rendering; the display serves the few that need a desktop window
# (a peer, the pointer, a plug-in editor in a host window). Nothing reaches the user's screen.
#
# JUCE 7.0.5 looks some window-manager atoms up without creating them and fails with BadAtom
# when they are missing, as they are on a bare Xvfb. So the atoms are created first, and the
# server runs with -noreset, which keeps them after that client has gone.
set -euo pipefail

displayfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${LUMENITE_XVFB_SCREEN:-1920x1080x24}" 3>"$displayfile" </dev/null >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$displayfile"
}
trap cleanup EXIT

for _ in $(seq 200); do
    [[ -s "$displayfile" ]] && break
    sleep 0.05
done
if [[ ! -s "$displayfile" ]]; then
    echo "with-display: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$displayfile")"

atoms=(WM_PROTOCOLS WM_DELETE_WINDOW WM_TAKE_FOCUS WM_STATE WM_CHANGE_STATE _NET_WM_PING _NET_WM_STATE
    _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_HIDDEN _NET_WM_ALLOWED_ACTIONS _NET_WM_WINDOW_TYPE
    _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS)
# Each atom as the value of a property of the root window, which creates it.
for atom in "${atoms[@]}"; do
    xprop -root -f _LUMENITE_ATOM 32a -set _LUMENITE_ATOM "$atom"
done
xprop -root -remove _LUMENITE_ATOM

"$@"
