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
reads=4000 inserts=50000 pages=20 window=0.4 rounds=15 mode=full php_too=1
for arg in "$@"; do
  case "$arg" in
    --quick) reads=1000 inserts=10000 pages=10 window=0.15 rounds=5 mode=quick ;;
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

# The simulator's limit: figure $1 ("requests/s" or "rows/s") of qor-sim-bench with the rest,
# over about as long as a workload's own run takes.
limit() {
  local field=$1
  shift
  build/release/tools/sim/qor-sim-bench --port "$port" --connections 1 --seconds "$window" "$@" |
    sed -n "s|.* \([0-9]*\) $field.*|\1|p"
}

# Each workload runs right beside its limit, so that both see the same machine, and the pairs
# run `rounds` times. Other work on a shared machine moves the figures between seconds far more
# than within one (the simulator's own time for a page, say, anywhere between 3.5 and 15 ms), so
# the pairs are short and many, and each figure printed is the median over the pairs (the ratio
# the median of the pairs' own ratios): the best of each side came from different seconds. The
# two sides of a pair take turns at going first, so that neither always follows the previous
# workload's load on the simulator.
pairs="$work/pairs"
: >"$pairs"
# One workload of c_bench: its figures in $ours_line.
ours() {
  local name n s c w errors
  while read -r name n s c w errors; do
    if [ "$name" = rss_session ]; then
      if [ -z "${rss:-}" ] || [ "$n" -lt "$rss" ]; then rss=$n; fi
      continue
    fi
    if [ "$errors" != 0 ]; then
      echo "$name: $errors failed requests" >&2
      exit 1
    fi
    ours_line="$name $n $s $c $w"
  done < <("$work/c_bench" run 127.0.0.1 "$port" "$@")
}
# One pair as a line of $pairs: the workload, its rate, the limit, and the CPU seconds and
# context switches per request. $1: rows a request; $2: the round; $3: the c_bench counts; the
# rest: the limit's figure and options.
pair() {
  local per=$1 round=$2 counts=$3 lim
  shift 3
  if [ $((round % 2)) = 1 ]; then
    ours $counts
    lim=$(limit "$@")
  else
    lim=$(limit "$@")
    ours $counts
  fi
  awk -v per="$per" -v lim="$lim" -v p="$ours_line" 'BEGIN {
    split(p, f, " "); requests = f[2] / per
    printf "%s %.3f %s %.9f %.4f\n", f[1], f[2] / f[3], lim, f[4] / requests, f[5] / requests }' \
    >>"$pairs"
}
for round in $(seq 1 "$rounds"); do
  pair 1 "$round" "$reads 0 0" requests/s --depth 1 --bind int:0..99 \
    --prepare "SELECT v FROM qor_bench.kv WHERE k = ?"
  pair 1 "$round" "0 $inserts 0" requests/s --depth 256 \
    --bind "int:1000..$((1000 + inserts - 1))" --bind "text:inserted value" \
    --prepare "INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)"
  pair 5000 "$round" "0 0 $pages" rows/s --depth 1 --bind int:0 --page-size 5000 \
    --prepare "SELECT p, c, t, b, d, f, ts, u, t2, i FROM qor_bench.wide WHERE p = ?"
done

# The median of field $2 (an awk expression over a line of $pairs) for workload $1.
median() {
  awk -v name="$1" "\$1 == name { print $2 }" "$pairs" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
declare -A rate
echo "qor bench ($mode, medians of $rounds pairs): 3-node qor-sim, Release build, $(nproc) cores," \
  "load $(cut -d' ' -f1 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
printf '%-42s %10s %10s %7s %12s %9s\n' workload qor limit ratio "CPU us/req" "csw/req"
for entry in "w1:W1 prepared SELECT, 1 in flight (req/s)" \
             "w2:W2 prepared INSERT, 256 in flight (req/s)" \
             "w3:W3 5000-row page, 10 columns (rows/s)"; do
  IFS=: read -r name label <<<"$entry"
  rate[$name]=$(median "$name" '$2')
  printf '%-42s %10.0f %10.0f %7.2f %12.1f %9.2f\n' "$label" "${rate[$name]}" \
    "$(median "$name" '$3')" "$(median "$name" '$2 / $3')" "$(median "$name" '1e6 * $4')" \
    "$(median "$name" '$5')"
done
awk -v b="$rss" 'BEGIN { printf "RSS added by one connected session (default settings): %.2f MB\n", b / 1048576 }'
echo "(Medians over the pairs; the ratio is the median of each pair's own ratio. CPU and context"
echo " switches are the benchmark process's, all driver threads, per request; W3 counts one page"
echo " as one request.)"

[ "$php_too" = 1 ] || exit 0
php=(php -n -d extension="$PWD/build/release/php/qor.so" -d qor.log=)
echo
echo "The PHP module on the same workloads (no limit column: compare with qor above):"
printf '%-42s %10s %10s\n' workload PHP PHP/qor
declare -A label=([w1]=W1 [w2]=W2 [w3]=W3)
while read -r name n s; do
  awk -v label="${label[$name]}" -v n="$n" -v s="$s" -v ours="${rate[$name]}" 'BEGIN {
    printf "%-42s %10.0f %10.2f\n", label, n / s, (n / s) / ours }'
done < <("${php[@]}" bench/php_bench.php 127.0.0.1 "$port" "$reads" "$inserts" "$pages")
