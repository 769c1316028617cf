#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, in a folder of the build tree:
#
#   postgres_server.sh start FOLDER    initdb into FOLDER/data, start the server on a Unix
#                                      socket in FOLDER/socket and a free loopback port, and
#                                      write FOLDER/pg_service.conf (service "vantrel_test")
#   postgres_server.sh stop FOLDER     stop it and remove its data; nothing when none runs
#
# The server runs as an unprivileged user: the one running the script, or, for root, the
# "postgres" user of Debian's package (a system user "vantrel-pg" is made when there is none).
# Every login is trusted except the role vantrel_password, which must give its password, as
# an office's server asks it of its users. A start that fails part way stops what it started.
set -euo pipefail

action="${1:-}"
folder="${2:-}"
if [ -z "$action" ] || [ -z "$folder" ]; then
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
fi
bindir="${VANTREL_PG_BINDIR:-}"
if [ -z "$bindir" ]; then
    for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
        if [ -x "$candidate/initdb" ]; then
            bindir="$candidate"
            break
        fi
    done
fi
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "postgres_server.sh: no PostgreSQL server programs (initdb, pg_ctl) found" >&2
    exit 1
fi

mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
# Where the data lives: FOLDER itself, or a folder in /tmp when the server's user cannot
# reach FOLDER (a build tree under a home folder closed to others). FOLDER/place says which.
place_file="$folder/place"

server_user=""
as_server() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
    server_user=postgres
    if ! getent passwd "$server_user" >/dev/null; then
        server_user=vantrel-pg
        getent passwd "$server_user" >/dev/null ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$server_user"
    fi
    as_server() { runuser -u "$server_user" -- "$@"; }
fi

stop_server() {
    [ -f "$place_file" ] || return 0
    local place
    place="$(cat "$place_file")"
    if [ -f "$place/data/postmaster.pid" ]; then
        as_server "$bindir/pg_ctl" -D "$place/data" -m immediate -w -t 30 stop >/dev/null 2>&1 ||
            true
    fi
    rm -rf "$place/data" "$place/socket"
    [ "$place" = "$folder" ] || rm -rf "$place"
    rm -f "$place_file" "$folder/pg_service.conf"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "$action" in
stop)
    stop_server
    ;;
start)
    # A server left by a run that was killed goes first.
    stop_server
    trap 'stop_server' ERR
    place="$folder"
    if [ -n "$server_user" ]; then
        chown "$server_user" "$folder"
        if ! as_server test -w "$folder"; then
            chown "$(id -u)" "$folder"
            place="$(mktemp -d /tmp/vantrel-pg.XXXXXX)"
            chmod 755 "$place"
            chown "$server_user" "$place"
        fi
    fi
    echo "$place" >"$place_file"
    as_server mkdir -p "$place/socket"
    as_server "$bindir/initdb" -D "$place/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth=trust >"$folder/initdb.log" 2>&1
    as_server tee "$place/data/pg_hba.conf" >/dev/null <<'HBA'
local all vantrel_password scram-sha-256
host all vantrel_password 127.0.0.1/32 scram-sha-256
local all all trust
host all all 127.0.0.1/32 trust
HBA
    started=""
    for attempt in 1 2 3 4 5; do
        port="$(free_port)"
        # fsync off: a server that lives for one test run need not survive a power cut.
        if as_server "$bindir/pg_ctl" -D "$place/data" -l "$place/data/server.log" -w -t 60 \
            -o "-k $place/socket -p $port -h 127.0.0.1 -c fsync=off -c max_connections=300" \
            start >/dev/null; then
            started=yes
            break
        fi
    done
    if [ -z "$started" ]; then
        cat "$place/data/server.log" >&2 || true
        echo "postgres_server.sh: the server did not start" >&2
        false
    fi
    cat >"$folder/pg_service.conf" <<SERVICE
[vantrel_test]
host=$place/socket
port=$port
user=postgres
dbname=postgres
SERVICE
    trap - ERR
    echo "PostgreSQL $("$bindir/postgres" --version | awk '{print $3}') on $place/socket and 127.0.0.1:$port"
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
