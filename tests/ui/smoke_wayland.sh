#!/bin/sh
# Starts the real program natively on Wayland, in a headless weston of its own,
# and has it sweep one file through its test hook (ui/TestSweepHook.h), since a
# headless compositor takes no input: the settings file fills the output field
# and ticks two options, the window adds the file, sweeps it and closes. The
# page must hold the expected text and the program exit 0. Skips (77) only
# where the compositor cannot start. Needs no root rights.
set -u
program=$1
command -v weston >/dev/null 2>&1 || { echo "weston is missing"; exit 77; }

work=$(mktemp -d) || exit 1
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAILED: $*"
    echo "--- varnolet's standard error:"
    cat "$work/err" 2>/dev/null
    echo "--- weston's log:"
    cat "$work/weston.out" "$work/weston.log" 2>/dev/null
    exit 1
}

# A runtime folder of our own, so the socket's name cannot meet another
# compositor's, and the mode Wayland requires of it.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR" || exit 1
socket=varnolet-smoke
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
    --log="$work/weston.log" >"$work/weston.out" 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if ! [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
    echo "weston did not start (skipped):"
    cat "$work/weston.out" "$work/weston.log" 2>/dev/null
    exit 77
fi

mkdir "$work/in" "$work/out" "$work/config" "$work/config/varnolet" || exit 1
printf 'a b&c' >"$work/in/notes.txt"
printf 'a&#160;b&#38;c\r\n' >"$work/expected"
# The output folder's history and the option boxes (Spaces and Numeric ticked),
# as the window saves them.
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Orvanta\Varnolet]' \
    "\"cboOutput\"=\"$work/out/|\"" \
    '"chkSpaces"=dword:00000001' '"chkNumeric"=dword:00000001' '"chkPre"=dword:00000000' \
    >"$work/config/varnolet/user.reg"

# No DISPLAY: the window can only show on Wayland. Qt 6.4's text input crashes
# painting a line edit under a compositor without a seat, so input methods are off.
status=0
env -u DISPLAY -u WAYLAND_SOCKET QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" \
    QT_IM_MODULE=none XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    VARNOLET_TEST_SWEEP="$work/in/notes.txt" \
    timeout 60 "$program" 2>"$work/err" || status=$?

[ "$status" = 0 ] || fail "varnolet exited with status $status"
grep -qx "varnolet: test sweep: window shown on wayland" "$work/err" ||
    fail "the window did not show on Wayland"
grep -qx "varnolet: test sweep: Information: Job done, all files were swept successfully." \
    "$work/err" || fail "the sweep did not report success"
[ "$(ls -A "$work/out")" = "notes.txt.txt" ] || fail "the output folder holds: $(ls -A "$work/out")"
cmp "$work/expected" "$work/out/notes.txt.txt" || fail "the page holds the wrong text"
echo "swept one file in a window on Wayland"
