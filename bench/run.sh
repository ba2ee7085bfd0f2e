#!/usr/bin/env bash
# Throughput of the PHP module beside the same workloads through the C interface, and the
# simulator's own limit, against one qor-sim on loopback. Not a test: it prints figures.
#
#   bash bench/run.sh [reads] [inserts]        (defaults 20000 and 50000)
set -euo pipefail
cd "$(dirname "$0")/.."
reads=${1:-20000}
inserts=${2:-50000}

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target qor qor_php qor-sim qor-sim-bench >/dev/null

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

cc -O2 -o "$work/c_bench" bench/c_bench.c -Idriver/include -Lbuild/release/driver -lqor \
  -Wl,-rpath,"$PWD/build/release/driver"

build/release/tools/sim/qor-sim --nodes 1 --port 0 --ready-file "$work/ready.json" \
  >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 600); do
  [ -s "$work/ready.json" ] && break
  sleep 0.1
done
port=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$work/ready.json")

php=(php -n -d extension="$PWD/build/release/php/qor.so" -d qor.log=)
"${php[@]}" bench/php_bench.php 127.0.0.1 "$port" --setup

# A first pass writes every key the insert workload uses, so that both measured passes overwrite
# existing rows (inserting new ones costs the simulator more, and only the first pass would pay).
"$work/c_bench" 127.0.0.1 "$port" "$reads" "$inserts" >/dev/null

declare -A c_rate php_rate
while read -r name count seconds; do
  c_rate[$name]=$(awk -v n="$count" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }')
done < <("$work/c_bench" 127.0.0.1 "$port" "$reads" "$inserts")
while read -r name count seconds; do
  php_rate[$name]=$(awk -v n="$count" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }')
done < <("${php[@]}" bench/php_bench.php 127.0.0.1 "$port" "$reads" "$inserts")
sim=$(build/release/tools/sim/qor-sim-bench --port "$port" --seconds 3 | tail -1)

printf '%-40s %12s %12s %8s %8s\n' workload "C interface" PHP "PHP/C" target
for entry in "sync_reads:sync prepared single-row reads (req/s):90" \
             "async_inserts:prepared inserts, 256 in flight (req/s):70" \
             "page_rows:5000-row page, 10 columns (rows/s):50"; do
  IFS=: read -r name label target <<<"$entry"
  ratio=$(awk -v p="${php_rate[$name]}" -v c="${c_rate[$name]}" 'BEGIN { printf "%.0f%%", 100 * p / c }')
  printf '%-40s %12s %12s %8s %7s%%\n' "$label" "${c_rate[$name]}" "${php_rate[$name]}" "$ratio" ">=$target"
done
echo "qor-sim-bench (the simulator's own limit): $sim"
