#!/usr/bin/env bash
# qor's main job in one command: installs what is missing, builds the PHP module and the simulated
# cluster (build/release), starts a 3-node qor-sim on 127.0.0.1-127.0.0.3, runs examples/demo.php
# against it and stops the simulator again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target qor_php qor-sim

work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

build/release/tools/sim/qor-sim --nodes 3 --port 0 --ready-file "$work/ready.json" \
  >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 600); do
  [ -s "$work/ready.json" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    cat "$work/sim.log" >&2
    exit 1
  fi
  sleep 0.1
done
port=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$work/ready.json")
if [ -z "$port" ]; then
  echo "qor-sim did not start" >&2
  exit 1
fi
echo "qor-sim: 3 nodes on 127.0.0.1-127.0.0.3, port $port"

php -n -d extension="$PWD/build/release/php/qor.so" -d qor.log= examples/demo.php 127.0.0.1 "$port"
