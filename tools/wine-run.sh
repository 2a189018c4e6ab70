#!/usr/bin/env bash
# Runs a Windows program under Wine with a Wine prefix of its own (CMake's cross-compiling
# emulator for the Windows build, so ctest runs the Windows tests unchanged).
#
#   tools/wine-run.sh <wine prefix> <program.exe> [arguments...]
#
# Inside a session of tools/wine-session.sh for that prefix (tools/test.sh runs the Windows ctest
# run in one) the program uses the session's Wine server and display. Without one it runs in a
# session of its own, which waits for any other session on the prefix to end.
#
# Wine's own error output is kept and shown only when the program fails, with its exit status, so
# a program that dies before it prints anything still leaves the reason in the test's log.
set -euo pipefail
prefix=${1:?usage: tools/wine-run.sh <wine prefix> <program> [arguments...]}
shift
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd -P)

if [[ ${LUMENITE_WINE_SESSION:-} != "$prefix" ]]; then
    exec "$(dirname "$0")/wine-session.sh" "$prefix" "$0" "$prefix" "$@"
fi

# Without address-space randomisation, as tools/wine-session.sh explains.
wine=(setarch -R "$(command -v wine64 || echo /usr/lib/wine/wine64)")
errors=$(mktemp)
recorded=$(mktemp)
trap 'rm -f "$errors" "$recorded"' EXIT
# The test programs write the status they end with here (Wine sees the Unix root as drive Z:).
export LUMENITE_EXIT_STATUS_FILE="Z:$recorded"
status=0
"${wine[@]}" "$@" 2>"$errors" || status=$?
# Wine's server kills (SIGKILL) a process whose Unix side has not exited a second after its last
# thread ended, which happens on a loaded machine: the program had finished, with the status it
# recorded (a program that wrote it in text mode ended the line with CR LF).
ended=$(head -n 1 "$recorded" | tr -d '\r')
if [[ $status -eq 137 && $ended =~ ^[0-9]+$ ]]; then
    echo "wine-run: Wine killed $1 a second after it ended; it had ended with status $ended" >&2
    status=$ended
fi
if [[ $status -ne 0 ]]; then
    echo "wine-run: $1 exited with status $status under Wine; its error output follows" >&2
    cat "$errors" >&2
else
    # The program's own error output, without Wine's channel messages.
    grep -v -E '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$errors" >&2 || true
fi
exit "$status"
