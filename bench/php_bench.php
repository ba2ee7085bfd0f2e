<?php
/**
 * The PHP half of bench/run.sh: the workloads of c_bench through the module against a running
 * cluster whose qor_bench keyspace c_bench setup has made.
 *
 *   php -d extension=qor.so bench/php_bench.php <host> <port> <reads> <inserts> <pages>
 *
 * Prints one line per workload: "<name> <count> <seconds>", count being requests (w1, w2) or
 * rows (w3).
 */
[$host, $port, $reads, $inserts, $pages] =
    [$argv[1], (int) $argv[2], (int) $argv[3], (int) $argv[4], (int) $argv[5]];
$session = Qor::cluster()->withContactPoints($host)->withPort($port)->withPersistentSessions(false)
    ->withDefaultPageSize(5000)->build()->connect();

// W1: sequential prepared single-row reads.
$select = $session->prepare('SELECT v FROM qor_bench.kv WHERE k = ?');
$start = hrtime(true);
for ($i = 0; $i < $reads; $i++) {
    $rows = $session->execute($select, new Qor\ExecutionOptions(['arguments' => [$i % 100]]));
    $value = $rows[0]['v'];
}
printf("w1 %d %.6f\n", $reads, (hrtime(true) - $start) / 1e9);

// W2: prepared inserts, 256 in flight (the module offers no completion callback, so the oldest
// future is waited for).
$insert = $session->prepare('INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)');
$window = [];
$start = hrtime(true);
for ($i = 0; $i < $inserts; $i++) {
    $slot = $i % 256;
    if (isset($window[$slot])) {
        $window[$slot]->get();
    }
    $window[$slot] = $session->executeAsync($insert,
        new Qor\ExecutionOptions(['arguments' => [1000 + $i, 'inserted value']]));
}
foreach ($window as $future) $future->get();
printf("w2 %d %.6f\n", $inserts, (hrtime(true) - $start) / 1e9);

// W3: the 5000-row page of 10 mixed columns, fetched and converted into PHP values.
$page = $session->prepare(
    'SELECT p, c, t, b, d, f, ts, u, t2, i FROM qor_bench.wide WHERE p = ?');
$options = new Qor\ExecutionOptions(['arguments' => [0]]);
$rows = 0;
$start = hrtime(true);
for ($round = 0; $round < $pages; $round++) {
    foreach ($session->execute($page, $options) as $row) {
        $rows++;
    }
}
printf("w3 %d %.6f\n", $rows, (hrtime(true) - $start) / 1e9);
$session->close();
