#!/usr/bin/env bash
# Runs a command inside one Wine session: one Wine server and one private X display for a Wine
# prefix, started before the command and stopped after it.
#
#   tools/wine-session.sh <wine prefix> <command> [arguments...]
#
# tools/test.sh runs the Windows ctest run inside a session, so every test (and ctest's listing
# of the tests) finds the same server and display, and no test starts or stops either.
# tools/wine-run.sh runs each Windows program in the session it finds, or in a session of its own
# when there is none.
#
# The prefix is created on first use. Its user folders (Documents, Desktop...) are real folders
# inside the prefix rather than Wine's usual links into the home folder, and HOME points inside
# the prefix too: nothing a Windows program does here reaches the user's own files.
set -euo pipefail
prefix=${1:?usage: tools/wine-session.sh <wine prefix> <command> [arguments...]}
shift
[[ $# -gt 0 ]] || {
    echo "usage: tools/wine-session.sh <wine prefix> <command> [arguments...]" >&2
    exit 2
}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd -P)

# Wine programs start without address-space randomisation. Debian's Wine has no preloader to
# reserve Windows' fixed addresses before anything else is mapped, and a randomised heap now and
# then lies on the shared user data page (0x7ffe0000): the program then dies before it runs
# ("failed to map the shared user data"). tools/wine-run.sh starts the test programs the same way.
wine=(setarch -R "$(command -v wine64 || echo /usr/lib/wine/wine64)")
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$prefix"
# Wine's error channel only: tools/wine-run.sh keeps it and shows it when a program fails.
export WINEDEBUG=-all,err+all
# No Mono/Gecko installers, no menu entries, and no interactive debugger on a crash.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
export HOME="$prefix/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME"

# One session per prefix at a time: a second one waits for the first to end. Nothing started here
# inherits the lock, so it is free as soon as this script ends.
exec 9>"$prefix.lock"
flock 9

quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# A server left behind by a session that was killed would have no display: stop it first.
quiet "$wineserver" -k || true
quiet "$wineserver" -w || true

if [[ ! -f "$prefix/.ready" ]]; then
    WINEDEBUG=-all quiet "${wine[@]}" wineboot --init
    quiet "$wineserver" -w
    for folder in "$prefix"/drive_c/users/*/*; do
        if [[ -L "$folder" ]]; then
            rm "$folder"
            mkdir "$folder"
        fi
    done
    touch "$prefix/.ready"
fi

# Windows programs need a display: without one Wine cannot create even the hidden windows JUCE
# posts its messages to.
displayfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$displayfile" </dev/null >/dev/null 2>&1 9>&- &
xvfb=$!
stop() {
    quiet "$wineserver" -k || true
    quiet "$wineserver" -w || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$displayfile"
}
trap stop EXIT
until [[ -s "$displayfile" ]]; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "wine-session: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$displayfile")"

# The server stays until this session stops it (no persistence timer that could run out between
# two programs). Wine's helper processes (services, explorer...) come up with a trivial windowed
# call; they are started detached from stdout and stderr, or they would keep ctest's output pipe
# open and every test waiting for seconds.
quiet "$wineserver" -p
WINEDEBUG=-all quiet "${wine[@]}" rundll32.exe user32.dll,GetDesktopWindow || true

# Wine ends its desktop process a second after the last program using the desktop, and a program
# that needs it again waits only a few seconds for it to restart: too short on a loaded machine.
# LUMENITE_WINE_KEEP_DESKTOP names a Windows program that holds the desktop open (the Windows
# build's LumeniteKeepDesktop.exe); it runs for the whole session, and the session waits until it
# holds the desktop. The server's end stops it.
if [[ -n ${LUMENITE_WINE_KEEP_DESKTOP:-} ]]; then
    ready=$(mktemp -u)
    WINEDEBUG=-all quiet "${wine[@]}" "$LUMENITE_WINE_KEEP_DESKTOP" "Z:$ready" &
    keeper=$!
    until [[ -e $ready ]]; do
        if ! kill -0 "$keeper" 2>/dev/null; then
            echo "wine-session: $LUMENITE_WINE_KEEP_DESKTOP ended before it held the desktop" >&2
            exit 1
        fi
        sleep 0.05
    done
    rm -f "$ready"
fi

export LUMENITE_WINE_SESSION="$prefix"
status=0
"$@" 9>&- || status=$?
exit "$status"
