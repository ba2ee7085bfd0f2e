#!/usr/bin/env bash
# Installs the Debian 12 packages qor builds, tests and runs with.
# apt-get update runs only when something is missing, so a ready machine is not touched.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libuv1-dev libssl-dev openssl libgmp-dev libsparsehash-dev rapidjson-dev uthash-dev libkrb5-dev
  # The GSSAPI tests run a real Kerberos realm (a KDC of their own in a temporary directory).
  krb5-kdc krb5-admin-server krb5-user
  php8.2-dev php8.2-cli php-parser
  # The embed SAPI: the PHP tests run scripts in several requests of one process with it.
  libphp8.2-embed
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # A real client of the protocol, used only as a black box by the qor-sim check in CI: if it
  # disagrees with the simulator, the simulator is wrong. Nothing of ours links or reads it.
  python3-cassandra
  valgrind
  # The PHP tests' simulated clusters are started by a Python script (tests/php/support).
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
