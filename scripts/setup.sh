#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Vantrel need,
# only those that are missing. Works as root or through sudo.
set -euo pipefail

packages=(
  # native build, tests and benchmarks
  cmake g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  # Windows builds: posix-thread mingw-w64 compilers and binutils (windres)
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  # Windows programs under wine64 in a virtual X display
  wine64 fonts-wine xvfb xauth
  libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1
  # screenshots of a running window: xwd, and convert/import to PNG
  x11-apps imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if [[ $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null) != installed ]]; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=300)
if ! "${apt[@]}" update >"$log" 2>&1 ||
   ! "${apt[@]}" install --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: package installation failed" >&2
  exit 1
fi
