#!/bin/sh
# Passwords of subscribed addresses in a real desktop secret store: a private
# session bus with gnome-keyring-daemon (its login keyring unlocked without a
# prompt), a local server that asks for a user and password, and orvane-cli.
# The password is kept in the store and used for every fetch, never written
# to the program's files nor printed; where no store answers the calendar is
# refused, and a password command serves scripts. Exit 77 (skipped) only
# where the keyring daemon cannot be started.
#   secret_store_test.sh ORVANE-CLI FACTORY-FOLDER
set -u

if [ "${1:-}" != "--inside" ]; then
    for p in dbus-run-session dbus-send gnome-keyring-daemon secret-tool python3; do
        command -v "$p" >/dev/null 2>&1 || { echo "skipped: $p is not installed"; exit 77; }
    done
    exec dbus-run-session -- sh "$0" --inside "$@" 2>&1
fi
shift
CLI=$1
FACTORY=$2

WORK=$(mktemp -d)
SERVER=""
KEYRING=""
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null
    [ -n "$KEYRING" ] && kill "$KEYRING" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The keyring, unlocked with a password on its standard input.
. "$(dirname "$0")/keyring_session.sh"
if ! start_keyring "$WORK/keyring.log"; then
    echo "skipped: the keyring daemon could not be started"
    cat "$WORK/keyring.log"
    exit 77
fi

# A server that shows its calendar to alice with her password only.
cat >"$WORK/server.py" <<'PY'
import base64, http.server, sys
CAL = (b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:1@test\r\n"
       b"SUMMARY:Secret meeting\r\nDTSTART:20270310T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
GOOD = "Basic " + base64.b64encode(b"alice:S3cretPass").decode()
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.headers.get("Authorization") == GOOD:
            self.send_response(200)
            self.send_header("Content-Length", str(len(CAL)))
            self.end_headers()
            self.wfile.write(CAL)
        else:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="calendar"')
            self.send_header("Content-Length", "0")
            self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
python3 "$WORK/server.py" >"$WORK/port" &
SERVER=$!
i=0
while [ ! -s "$WORK/port" ] && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.05; done
PORT=$(cat "$WORK/port")
BASE="http://127.0.0.1:$PORT"

PROGRAM="$WORK/program"
cp -r "$FACTORY" "$PROGRAM" && chmod -R u+w "$PROGRAM"
LIST="$PROGRAM/Data/Calendars.ini"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
cli() {
    "$CLI" --home-dir "$PROGRAM" --now "2027-03-10 08:00:00" "$@" >"$WORK/out" 2>"$WORK/err"
}
never_written() { # the password is in no file of the program folder and was not printed
    if grep -rq 'S3cretPass' "$PROGRAM" "$WORK/out" "$WORK/err"; then fail "$1: the password was written or printed"; fi
}

# 1. Added with the password in the address: kept in the store, used, never written.
cli calendars add Private "http://alice:S3cretPass@127.0.0.1:$PORT/cal.ics" || fail "add with a password: exit $? $(cat "$WORK/err")"
never_written "add"
[ "$(stat -c %a "$LIST")" = 600 ] || fail "Calendars.ini is $(stat -c %a "$LIST"), not 600"
secret-tool search --all server "Orvane 2003" 2>/dev/null | grep -q '^secret = S3cretPass$' ||
    fail "the password is not in the secret store"
cli calendars list
grep -q "$BASE/cal.ics" "$WORK/out" || fail "list does not show the address: $(cat "$WORK/out")"
never_written "list"
cli calendars refresh Private || fail "refresh with the stored password: $(cat "$WORK/err")"
cli agenda 2027-03-10 2027-03-10
grep -q 'Secret meeting' "$WORK/out" || fail "agenda lacks the calendar's event: $(cat "$WORK/out")"
never_written "refresh"

# 2. A list written with the password in the address: moved to the store at the next refresh.
cat >>"$LIST" <<EOF2

[Calendar 9]
Name=Legacy
Source=http://alice:S3cretPass@127.0.0.1:$PORT/legacy.ics
On=1
EOF2
cli calendars list
grep -q 'S3cretPass' "$WORK/out" "$WORK/err" && fail "list printed an old entry's password"
cli calendars refresh Legacy || fail "refresh of an old entry: $(cat "$WORK/err")"
never_written "refresh of an old entry"
grep -q '^User=alice' "$LIST" || fail "the old entry has no user now"

# 3. Removed: its password leaves the store (the old entry's stays).
cli calendars remove Private || fail "remove: $(cat "$WORK/err")"
[ "$(secret-tool search --all server "Orvane 2003" 2>/dev/null | grep -c '^secret = S3cretPass$')" = 1 ] ||
    fail "the removed calendar's password is still in the store"

# 4. A wrong password: the first fetch fails, nothing is left behind.
cli calendars add Wrong "http://alice:Wr0ng@127.0.0.1:$PORT/wrong.ics"
[ $? = 1 ] || fail "a wrong password is not exit 1"
grep -q 'not added' "$WORK/err" || fail "a failed first fetch does not say so: $(cat "$WORK/err")"
grep -q 'Name=Wrong' "$LIST" && fail "a failed first fetch left its calendar"
secret-tool search --all server "Orvane 2003" 2>/dev/null | grep -q 'Wr0ng' && fail "a failed first fetch left its password"

# 5. No secret store: refused plainly, nothing written; a password command serves instead.
DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" cli calendars add NoStore "http://alice:S3cretPass@127.0.0.1:$PORT/nostore.ics"
[ $? = 1 ] || fail "with no secret store the add is not refused"
grep -q "secret store" "$WORK/err" || fail "the refusal does not name the secret store: $(cat "$WORK/err")"
grep -q 'Name=NoStore' "$LIST" && fail "a refused calendar was kept"
never_written "no store"
printf 'S3cretPass\n' >"$WORK/password" && chmod 600 "$WORK/password"
DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" \
    cli calendars add Scripted "$BASE/scripted.ics" --user alice --password-command "cat '$WORK/password'" ||
    fail "the password command: $(cat "$WORK/err")"
grep -q '^PasswordCommand=' "$LIST" || fail "the password command was not kept"
never_written "password command"

[ $failures = 0 ] && echo "secret store: all cases passed"
exit $((failures > 0))
