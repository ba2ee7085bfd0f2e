<?php
/**
 * The PHP half of bench/run.sh: three workloads through the module against a running cluster.
 *
 *   php -d extension=qor.so bench/php_bench.php <host> <port> --setup
 *   php -d extension=qor.so bench/php_bench.php <host> <port> <reads> <inserts>
 *
 * Prints one line per workload: "<name> <count> <seconds>", as c_bench does.
 */
[$host, $port] = [$argv[1], (int) $argv[2]];
$session = Qor::cluster()->withContactPoints($host)->withPort($port)->withPersistentSessions(false)
    ->withDefaultPageSize(5000)->build()->connect();

if (($argv[3] ?? '') === '--setup') {
    $session->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS qor_bench WITH replication = "
        . "{'class': 'SimpleStrategy', 'replication_factor': 1}"));
    $session->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS qor_bench.kv (k int PRIMARY KEY, v text)'));
    $session->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS qor_bench.wide (p int, c int, t text, '
        . 'b bigint, d double, f boolean, ts timestamp, u uuid, t2 text, i int, PRIMARY KEY (p, c))'));
    $kv = $session->prepare('INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)');
    for ($k = 0; $k < 100; $k++) {
        $session->execute($kv, new Qor\ExecutionOptions(['arguments' => [$k, "value $k"]]));
    }
    $wide = $session->prepare('INSERT INTO qor_bench.wide (p, c, t, b, d, f, ts, u, t2, i) '
        . 'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)');
    $futures = [];
    for ($c = 0; $c < 5000; $c++) {
        $futures[] = $session->executeAsync($wide, new Qor\ExecutionOptions(['arguments' => [
            0, $c, "row $c", new Qor\Bigint($c * 1000003), $c / 7.0, $c % 2 === 0,
            new Qor\Timestamp(1700000000 + $c), new Qor\Uuid(), str_repeat('x', 16), $c * 3]]));
        if (count($futures) >= 256) {
            array_shift($futures)->get();
        }
    }
    foreach ($futures as $future) $future->get();
    exit(0);
}

[$reads, $inserts] = [(int) $argv[3], (int) $argv[4]];

// 1. Synchronous single-row prepared reads.
$select = $session->prepare('SELECT v FROM qor_bench.kv WHERE k = ?');
$start = hrtime(true);
for ($i = 0; $i < $reads; $i++) {
    $rows = $session->execute($select, new Qor\ExecutionOptions(['arguments' => [$i % 100]]));
    $value = $rows[0]['v'];
}
printf("sync_reads %d %.6f\n", $reads, (hrtime(true) - $start) / 1e9);

// 2. Prepared inserts, 256 in flight.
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
printf("async_inserts %d %.6f\n", $inserts, (hrtime(true) - $start) / 1e9);

// 3. A 5000-row page of 10 mixed columns, fetched and converted into PHP values, 20 times.
$page = new Qor\SimpleStatement('SELECT * FROM qor_bench.wide WHERE p = 0');
$rows = 0;
$start = hrtime(true);
for ($round = 0; $round < 20; $round++) {
    $result = $session->execute($page);
    foreach ($result as $row) {
        $rows++;
    }
}
printf("page_rows %d %.6f\n", $rows, (hrtime(true) - $start) / 1e9);
$session->close();
