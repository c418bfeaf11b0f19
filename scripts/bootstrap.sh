#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
# Quiet and quick when everything is there; runs apt-get update only when needed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# An install from stale or empty package lists fails; update once and try again.
if ! apt-get install -y -qq "${missing[@]}" >/tmp/ardenta-apt.log 2>&1; then
  apt-get update -qq >>/tmp/ardenta-apt.log 2>&1
  apt-get install -y -qq "${missing[@]}" >>/tmp/ardenta-apt.log 2>&1 || {
    tail -20 /tmp/ardenta-apt.log >&2
    exit 1
  }
fi
