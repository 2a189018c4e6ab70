#!/usr/bin/env bash
# Runs a Windows program under Wine with a Wine prefix of its own (CMake's cross-compiling
# emulator for the Windows build, so ctest runs the Windows tests unchanged).
#
#   tools/wine-run.sh <wine prefix> <program.exe> [arguments...]
#
# The prefix is created on first use. Its user folders (Documents, Desktop...) are real folders
# inside the prefix rather than Wine's usual links into the home folder, and HOME points inside
# the prefix too: nothing a Windows program does here reaches the user's own files.
set -euo pipefail
prefix=${1:?usage: tools/wine-run.sh <wine prefix> <program> [arguments...]}
shift
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono/Gecko installers, no menu entries, and no interactive debugger on a crash.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
export HOME="$prefix/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME"

# Wine's helper processes (services, explorer...) outlive the program. Started from here they
# would inherit the caller's output pipe and keep ctest waiting for seconds after every test:
# start the server and the helpers once, detached from stdout and stderr, before the program.
# One caller at a time creates the prefix and starts the server.
exec 9>"$prefix.lock"
flock 9
if [[ ! -f "$prefix/.ready" ]]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    "$wineserver" -w 9>&-
    for folder in "$prefix"/drive_c/users/*/*; do
        if [[ -L "$folder" ]]; then
            rm "$folder"
            mkdir "$folder"
        fi
    done
    touch "$prefix/.ready"
fi
# Windows programs also need a display: without one Wine cannot create even the hidden windows
# JUCE posts its messages to. Each server gets a private Xvfb that lives as long as it does.
# (The lock descriptor is closed for them all: they would hold the lock for as long as they live.)
# wineserver refuses to start when one already serves this prefix; its helpers then run too.
if "$wineserver" -p10 </dev/null >/dev/null 2>&1 9>&-; then
    rm -f "$prefix/.display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$prefix/.display" </dev/null >/dev/null 2>&1 9>&- &
    xvfb=$!
    for _ in $(seq 200); do
        [[ -s "$prefix/.display" ]] && break
        sleep 0.05
    done
    (
        "$wineserver" -w
        kill "$xvfb"
    ) </dev/null >/dev/null 2>&1 9>&- &
    export DISPLAY=":$(head -n 1 "$prefix/.display")"
    # A trivial windowed call brings up the desktop process and the RPC service as well.
    "$wine" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 9>&- || true
else
    export DISPLAY=":$(head -n 1 "$prefix/.display" 2>/dev/null)"
fi
exec 9>&-

exec "$wine" "$@"
