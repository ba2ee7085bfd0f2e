<?php
/**
 * What qor does, end to end, against a running cluster (scripts/demo.sh starts a simulated one):
 * creates a keyspace and a table, writes rows of several types with a prepared statement and a
 * batch, reads them back one page at a time and through a future, and says what it did.
 *
 *   php -d extension=qor.so examples/demo.php [host] [port]
 */
$host = $argv[1] ?? getenv('QOR_DEMO_HOST') ?: '127.0.0.1';
$port = (int) ($argv[2] ?? getenv('QOR_DEMO_PORT') ?: 9042);

function say(string $text): void
{
    echo $text, "\n";
}

$cluster = Qor::cluster()
    ->withContactPoints($host)
    ->withPort($port)
    ->withDefaultConsistency(Qor::CONSISTENCY_ONE)
    ->withPersistentSessions(false)
    ->build();
$session = $cluster->connect();
say("Connected to $host:$port.");

$session->execute(new Qor\SimpleStatement(
    "CREATE KEYSPACE IF NOT EXISTS qor_demo_php WITH replication = "
    . "{'class': 'SimpleStrategy', 'replication_factor': 1}"));
$session->execute(new Qor\SimpleStatement(
    'CREATE TABLE IF NOT EXISTS qor_demo_php.readings (sensor int, seq bigint, label text, '
    . 'value double, ok boolean, taken timestamp, id uuid, tags set<text>, '
    . 'PRIMARY KEY (sensor, seq))'));
$session->execute(new Qor\SimpleStatement('TRUNCATE qor_demo_php.readings'));
say('Created keyspace qor_demo_php and table readings (int, bigint, text, double, boolean, '
    . 'timestamp, uuid, set<text>).');

// A prepared statement, bound by position.
$insert = $session->prepare('INSERT INTO qor_demo_php.readings (sensor, seq, label, value, ok, taken, id, tags) '
    . 'VALUES (?, ?, ?, ?, ?, ?, ?, ?)');
$start = 1700000000000;
for ($seq = 1; $seq <= 12; $seq++) {
    $tags = new Qor\Set(Qor::TYPE_TEXT);
    $tags->add($seq % 2 ? 'odd' : 'even');
    $session->execute($insert, new Qor\ExecutionOptions(['arguments' => [
        1, new Qor\Bigint($seq), "reading $seq", $seq * 1.5, $seq % 3 !== 0,
        new Qor\Timestamp(intdiv($start + $seq * 60000, 1000)), new Qor\Uuid(), $tags,
    ]]));
}
say('Wrote 12 rows for sensor 1 with a prepared statement.');

// A batch: several inserts sent as one request, each with its own arguments.
$batch = new Qor\BatchStatement(Qor::BATCH_LOGGED);
$simple = new Qor\SimpleStatement(
    'INSERT INTO qor_demo_php.readings (sensor, seq, label, value, ok) VALUES (?, ?, ?, ?, ?)');
for ($seq = 1; $seq <= 3; $seq++) {
    $batch->add($simple, [2, new Qor\Bigint($seq), "batched $seq", $seq / 4, true]);
}
$session->execute($batch);
say('Wrote 3 rows for sensor 2 in one logged batch.');

// Paging: five rows a page.
$rows = $session->execute(new Qor\SimpleStatement('SELECT * FROM qor_demo_php.readings WHERE sensor = 1'),
    new Qor\ExecutionOptions(['page_size' => 5]));
$page = 1;
while (true) {
    $labels = [];
    foreach ($rows as $row) {
        $labels[] = sprintf('%s=%.1f%s', $row['label'], $row['value'], $row['ok'] ? '' : ' (not ok)');
    }
    say("Page $page: " . implode(', ', $labels));
    if ($rows->isLastPage()) {
        break;
    }
    $rows = $rows->nextPage();
    $page++;
}

// One row in full, with its PHP types.
$one = $session->execute(new Qor\SimpleStatement(
    'SELECT * FROM qor_demo_php.readings WHERE sensor = 1 AND seq = 4'))->first();
say(sprintf('Row sensor 1, seq %s: label "%s", value %s, ok %s, taken %s, id %s, tags [%s]',
    $one['seq'], $one['label'], $one['value'], var_export($one['ok'], true),
    $one['taken']->toDateTime()->format('Y-m-d H:i:s'), get_class($one['id']),
    implode(', ', $one['tags']->values())));

// Asynchronous: both queries are in flight at once.
$futures = [];
foreach ([1, 2] as $sensor) {
    $futures[$sensor] = $session->executeAsync(new Qor\SimpleStatement(
        'SELECT label FROM qor_demo_php.readings WHERE sensor = ?'),
        new Qor\ExecutionOptions(['arguments' => [$sensor]]));
}
foreach ($futures as $sensor => $future) {
    say("Sensor $sensor has " . $future->get(10)->count() . ' rows (read through a future).');
}

$session->close();
say('Closed the session.');
