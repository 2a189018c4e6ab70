#!/usr/bin/env bash
# tools/wine-run.sh with a stand-in for Wine: a program that Wine's server killed after it
# recorded how it ended passes or fails as it recorded, whatever line ending it wrote; one killed
# before it recorded anything fails.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
export PATH="$here/tests/support/stand-in-wine:$PATH"
# The runner then takes this for the session it runs in and starts no Wine server of its own.
LUMENITE_WINE_SESSION=$(cd "$prefix" && pwd -P)
export LUMENITE_WINE_SESSION

failed=0
check() {
    local recorded=$1 end=$2 expected=$3 status=0
    STAND_IN_RECORD=$recorded STAND_IN_END=$end "$here/tools/wine-run.sh" "$prefix" program.exe >/dev/null 2>&1 ||
        status=$?
    if [[ $status -ne $expected ]]; then
        echo "recorded $(printf '%q' "$recorded"), ended by $end: status $status, expected $expected"
        failed=1
    fi
}

#     recorded  ended by  status
check $'0\n'    kill      0
check $'0\r\n'  kill      0
check $'3\r\n'  kill      3
check ''        kill      137
check 'x'       kill      137
check ''        5         5
exit "$failed"
