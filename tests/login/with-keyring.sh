#!/bin/bash
# with-keyring.sh COMMAND [ARG...]
# Runs COMMAND inside a private D-Bus session with a fresh, unlocked
# gnome-keyring secret service, so tests of the secret storage never touch the
# user's own keyring. COMMAND sees VX_KEYRING_READY=1 when the service is up,
# else VX_KEYRING_PROBLEM saying why not (the tests then skip, naming it).
set -u

if [ $# -eq 0 ]; then
    echo "usage: with-keyring.sh COMMAND [ARG...]" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx-keyring.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null; then
        VX_KEYRING_PROBLEM="$tool is not installed" "$@"
        exit $?
    fi
done

dbus-run-session -- bash -c '
    owner() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
    }
    if out=$(printf "test-keyring" | gnome-keyring-daemon --unlock --components=secrets 2>&1); then
        eval "$(printf "%s\n" "$out" | grep "^[A-Z_]*=")"
        # The daemon claims its bus name after it has returned.
        for _ in $(seq 1 100); do
            owner && break
            sleep 0.1
        done
        if owner; then
            export VX_KEYRING_READY=1
        else
            export VX_KEYRING_PROBLEM="gnome-keyring-daemon started but org.freedesktop.secrets got no owner in 10 s"
        fi
    else
        export VX_KEYRING_PROBLEM="gnome-keyring-daemon did not start: $out"
    fi
    daemon=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
        awk "/uint32/ {print \$2}")
    "$@"
    status=$?
    [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
    exit $status
' with-keyring "$@"
