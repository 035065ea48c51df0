#!/usr/bin/env bash
# A private CUPS server for the print tests: own configuration, spool and
# logs under one directory, listening only on a Unix socket there, with one
# PDF queue "VeltrixPDF" (cups-pdf). Installs cups and cups-pdf when missing.
#   scripts/cups-test-env.sh start DIR   -> prints the socket path
#   scripts/cups-test-env.sh stop DIR
# Point CUPS clients at it with CUPS_SERVER=<socket path>.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?directory}
queue=VeltrixPDF

if [ "$cmd" = stop ]; then
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
  exit 0
fi

need=()
command -v cupsd >/dev/null || need+=(cups)
[ -x /usr/lib/cups/backend/cups-pdf ] || need+=(printer-driver-cups-pdf)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  for attempt in 1 2 3 4 5 6; do
    $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >&2 && break
    echo "apt-get busy, retrying" >&2
    sleep 10
  done
fi
command -v cupsd >/dev/null || { echo "cupsd is not installed" >&2; exit 3; }

mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log}
sock="$dir/cups.sock"
# cupsd refuses world-writable spool directories; its filters run as lp.
chmod 0755 "$dir" "$dir"/{etc,cache,state,log}
chmod 0710 "$dir/spool"
chmod 1770 "$dir/spool/tmp"
chgrp lp "$dir/spool" "$dir/spool/tmp" 2>/dev/null || true

cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
WebInterface No
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
DefaultEncryption Never
PreserveJobFiles No
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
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
SystemGroup root
Sandboxing Relaxed
CONF

cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
[ -S "$sock" ] || { echo "cupsd did not start:" >&2; cat "$dir/log/"* >&2 || true; exit 4; }

export CUPS_SERVER="$sock"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# Rendering to PostScript through cairo keeps the fonts' text mapping, so
# the PDF that cups-pdf makes can be read back as text.
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo >&2
lpadmin -d "$queue" >&2
echo "$sock"
