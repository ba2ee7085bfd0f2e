#!/usr/bin/env bash
# The driver's speed and memory beside the simulator's own limit on the same requests, against one
# 3-node qor-sim on loopback (Release build). Not a test: it prints figures and checks nothing.
#
#   bash bench/run.sh [--quick] [--no-php]
#
# W1 sequential prepared single-row SELECT (one in flight), W2 prepared INSERT with 256 in flight,
# W3 one 5000-row page of 10 mixed columns with every value read, and the resident memory one
# connected session adds. The limit is qor-sim-bench sending the same prepared request with
# EXECUTE from its own frame writer (depth 1, 256 in flight on one connection, the page at depth
# 1). --quick runs fewer requests (well under a minute once built); --no-php leaves out the PHP
# module's figures on the same workloads.
set -euo pipefail
cd "$(dirname "$0")/.."
reads=20000 inserts=100000 pages=40 seconds=2 rounds=3 mode=full php_too=1
for arg in "$@"; do
  case "$arg" in
    --quick) reads=2000 inserts=20000 pages=10 seconds=0.5 rounds=2 mode=quick ;;
    --no-php) php_too=0 ;;
    *) echo "usage: bash bench/run.sh [--quick] [--no-php]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
targets=(qor qor-sim qor-sim-bench)
[ "$php_too" = 1 ] && targets+=(qor_php)
cmake --build build/release --target "${targets[@]}" >/dev/null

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

cc -O2 -Wall -Wextra -Werror -o "$work/c_bench" bench/c_bench.c -Idriver/include \
  -Lbuild/release/driver -lqor -Wl,-rpath,"$PWD/build/release/driver"

build/release/tools/sim/qor-sim --nodes 3 --port 0 --ready-file "$work/ready.json" \
  >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 600); do
  [ -s "$work/ready.json" ] && break
  sleep 0.1
done
port=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$work/ready.json")
"$work/c_bench" setup 127.0.0.1 "$port"

# The simulator's limit: figure $1 ("requests/s" or "rows/s") of qor-sim-bench with the rest.
limit() {
  local field=$1
  shift
  build/release/tools/sim/qor-sim-bench --port "$port" --connections 1 --seconds "$seconds" "$@" |
    sed -n "s|.* \([0-9]*\) $field.*|\1|p"
}

# Each workload runs right before its limit, so that both see the same machine, and the pairs
# run `rounds` times, keeping the best figure of each: other work on a shared machine moves the
# figures between seconds far more than within one.
declare -A count secs cpu csw sim
measure() {
  local rss_line name n s c w errors
  while read -r name n s c w errors; do
    if [ "$name" = rss_session ]; then
      rss_line=$n
      continue
    fi
    if [ "$errors" != 0 ]; then
      echo "$name: $errors failed requests" >&2
      exit 1
    fi
    if [ -z "${count[$name]:-}" ] ||
       awk -v n="$n" -v s="$s" -v bn="${count[$name]}" -v bs="${secs[$name]}" \
         'BEGIN { exit !(n / s > bn / bs) }'; then
      count[$name]=$n secs[$name]=$s cpu[$name]=$c csw[$name]=$w
    fi
  done < <("$work/c_bench" run 127.0.0.1 "$port" "$@")
  if [ -z "${rss:-}" ] || [ "$rss_line" -lt "$rss" ]; then rss=$rss_line; fi
}
keep_limit() {
  if [ -z "${sim[$1]:-}" ] || [ "$2" -gt "${sim[$1]}" ]; then sim[$1]=$2; fi
}
# W3 runs twice as many pairs, its limit over about the time its own run takes: the simulator's
# own time for a page swings most between seconds.
for round in $(seq 1 $((2 * rounds))); do
  if [ "$round" -le "$rounds" ]; then
    measure "$reads" 0 0
    keep_limit w1 "$(limit requests/s --depth 1 --bind int:0..99 \
      --prepare "SELECT v FROM qor_bench.kv WHERE k = ?")"
    measure 0 "$inserts" 0
    keep_limit w2 "$(limit requests/s --depth 256 --bind "int:1000..$((1000 + inserts - 1))" \
      --bind "text:inserted value" --prepare "INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)")"
  fi
  measure 0 0 "$pages"
  keep_limit w3 "$(limit rows/s --seconds 0.5 --depth 1 --bind int:0 --page-size 5000 \
    --prepare "SELECT p, c, t, b, d, f, ts, u, t2, i FROM qor_bench.wide WHERE p = ?")"
done

echo "qor bench ($mode, best of $rounds, W3 of $((2 * rounds))): 3-node qor-sim, Release build, $(nproc) cores," \
  "load $(cut -d' ' -f1 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
printf '%-42s %10s %10s %7s %12s %9s\n' workload qor limit ratio "CPU us/req" "csw/req"
for entry in "w1:W1 prepared SELECT, 1 in flight (req/s):1" \
             "w2:W2 prepared INSERT, 256 in flight (req/s):1" \
             "w3:W3 5000-row page, 10 columns (rows/s):5000"; do
  IFS=: read -r name label rows_per_request <<<"$entry"
  awk -v label="$label" -v n="${count[$name]}" -v s="${secs[$name]}" -v c="${cpu[$name]}" \
      -v w="${csw[$name]}" -v lim="${sim[$name]}" -v per="$rows_per_request" 'BEGIN {
    rate = n / s; requests = n / per
    printf "%-42s %10.0f %10.0f %7.2f %12.1f %9.2f\n", label, rate, lim, rate / lim,
           1e6 * c / requests, w / requests }'
done
awk -v b="$rss" 'BEGIN { printf "RSS added by one connected session (default settings): %.2f MB\n", b / 1048576 }'
echo "(CPU and context switches are the benchmark process's, all driver threads, per request;"
echo " W3 counts one page as one request.)"

[ "$php_too" = 1 ] || exit 0
php=(php -n -d extension="$PWD/build/release/php/qor.so" -d qor.log=)
echo
echo "The PHP module on the same workloads (no limit column: compare with qor above):"
printf '%-42s %10s %10s\n' workload PHP PHP/qor
declare -A label=([w1]=W1 [w2]=W2 [w3]=W3)
while read -r name n s; do
  awk -v label="${label[$name]}" -v n="$n" -v s="$s" -v ours="${count[$name]}" -v os="${secs[$name]}" 'BEGIN {
    printf "%-42s %10.0f %10.2f\n", label, n / s, (n / s) / (ours / os) }'
done < <("${php[@]}" bench/php_bench.php 127.0.0.1 "$port" "$reads" "$inserts" "$pages")
