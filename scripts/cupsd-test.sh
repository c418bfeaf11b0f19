#!/usr/bin/env bash
# A private CUPS scheduler for the tests that hand jobs to CUPS.
#
#   scripts/cupsd-test.sh start   starts cupsd with its own configuration, spool, cache
#                                 and log folders under a new temporary folder, listening
#                                 on 127.0.0.1 only (a free port), with one queue on a
#                                 file device; prints the variables to eval:
#                                   export CUPS_SERVER=127.0.0.1:PORT
#                                   export ARD_CUPS_QUEUE=Ardenta7110
#                                   export ARD_CUPSD_DIR=/tmp/ardenta-cupsd.XXXXXX
#   scripts/cupsd-test.sh stop    stops the scheduler started last and removes its folder
#                                 (ARD_CUPSD_DIR, or the one recorded by start).
#   scripts/cupsd-test.sh status  exits 0 when that scheduler answers.
#
# start exits non-zero with a message on stderr when cupsd is not installed or does not
# come up; its log is kept then and named in the message. Nothing is printed to stdout
# except the export lines.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
pointer=${TMPDIR:-/tmp}/ardenta-cupsd.$(id -u).dir
queue=${ARD_CUPS_QUEUE:-Ardenta7110}
ppd=${ARD_CUPS_PPD:-$root/examples/ppd/Ardenta7110.ppd}

die() { echo "cupsd-test: $*" >&2; exit 1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

state_dir() {
  if [ -n "${ARD_CUPSD_DIR:-}" ]; then echo "$ARD_CUPSD_DIR"
  elif [ -f "$pointer" ]; then cat "$pointer"
  fi
}

start() {
  local cupsd
  cupsd=$(command -v cupsd || true)
  [ -z "$cupsd" ] && [ -x /usr/sbin/cupsd ] && cupsd=/usr/sbin/cupsd
  [ -n "$cupsd" ] || die "cupsd is not installed"
  command -v lpadmin >/dev/null || [ -x /usr/sbin/lpadmin ] || die "lpadmin is not installed"
  [ -f "$ppd" ] || die "no PPD at $ppd"

  local dir port
  dir=$(mktemp -d "${TMPDIR:-/tmp}/ardenta-cupsd.XXXXXX")
  chmod 755 "$dir"
  port=$(free_port)
  mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state/certs,log,out}
  chmod 1777 "$dir/spool/tmp" "$dir/out"
  local user=lp group=lp
  id lp >/dev/null 2>&1 || { user=$(id -un); group=$(id -gn); }

  # debug2 logs the attributes of every request, so that tests can see what reached the
  # scheduler (the job attributes a job carries, also those it does not report back).
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
ServerName 127.0.0.1
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
LogLevel debug2
MaxLogSize 0
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
Sandboxing Relaxed
User $user
Group $group
SystemGroup root $(id -gn)
CONF
  : >"$dir/etc/printers.conf"
  : >"$dir/etc/classes.conf"

  "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  echo "$dir" >"$pointer"

  local server=127.0.0.1:$port up=
  for _ in $(seq 1 100); do
    if CUPS_SERVER=$server lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$up" ] || die "cupsd did not start; see $dir/log/error_log and $dir/log/cupsd.out"

  CUPS_SERVER=$server lpadmin -p "$queue" -E -v "file://$dir/out/$queue.out" -P "$ppd" \
      -o printer-is-shared=false >"$dir/log/lpadmin.out" 2>&1 ||
    die "lpadmin could not add queue $queue; see $dir/log/lpadmin.out"
  CUPS_SERVER=$server lpstat -p "$queue" >/dev/null 2>&1 || die "queue $queue did not appear"

  echo "export CUPS_SERVER=$server"
  echo "export ARD_CUPS_QUEUE=$queue"
  echo "export ARD_CUPSD_DIR=$dir"
}

stop() {
  local dir
  dir=$(state_dir)
  [ -n "$dir" ] && [ -d "$dir" ] || { rm -f "$pointer"; return 0; }
  if [ -f "$dir/cupsd.pid" ]; then
    local pid
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  case "$dir" in
    "${TMPDIR:-/tmp}"/ardenta-cupsd.*) rm -rf "$dir" ;;
  esac
  [ "$(cat "$pointer" 2>/dev/null)" = "$dir" ] && rm -f "$pointer"
  return 0
}

status() {
  local dir
  dir=$(state_dir)
  [ -n "$dir" ] && [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
