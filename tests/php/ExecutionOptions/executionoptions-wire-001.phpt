--TEST--
ExecutionOptions: what reaches the wire: defaults, consistency, serial consistency, timestamp, values, batches
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
$session->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS qor_wire WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}"));
$session->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS qor_wire.t (k text PRIMARY KEY, a int, b text)'));

function show(string $label, array $entry): void
{
    $fields = [];
    foreach (['opcode', 'consistency', 'serial_consistency', 'page_size', 'timestamp', 'batch_type'] as $name) {
        if (array_key_exists($name, $entry)) $fields[] = "$name=" . $entry[$name];
    }
    $values = [];
    foreach ($entry['values'] ?? [] as $value) {
        $values[] = ($value['name'] ?? '') . ':' . ($value['hex'] ?? 'null');
    }
    if ($values) $fields[] = 'values=' . implode(',', $values);
    foreach ($entry['children'] ?? [] as $child) {
        $fields[] = 'child[' . count($child['values']) . ' values]';
    }
    echo str_pad("$label:", 22), implode(' ', $fields), "\n";
}

$cases = [
    'defaults' => ['SELECT * FROM qor_wire.t', null],
    'consistency QUORUM' => ['SELECT a FROM qor_wire.t', ['consistency' => Qor::CONSISTENCY_QUORUM]],
    'serial, page, stamp' => ["INSERT INTO qor_wire.t (k, a) VALUES ('s', 1) IF NOT EXISTS",
        ['serial_consistency' => Qor::CONSISTENCY_LOCAL_SERIAL, 'page_size' => 7, 'timestamp' => '1234567890123456']],
    'positional values' => ['INSERT INTO qor_wire.t (k, a, b) VALUES (?, ?, ?)', ['arguments' => ['p', 2, "x\0y"]]],
    'named values' => ['INSERT INTO qor_wire.t (b, k, a) VALUES (:b, :k, :a)',
        ['arguments' => ['b' => 'z', 'k' => 'n', 'a' => 3]]],
];
foreach ($cases as $label => [$cql, $options]) {
    qor_sim_clear_logs();
    $session->execute(new Qor\SimpleStatement($cql), $options === null ? null : new Qor\ExecutionOptions($options));
    show($label, qor_sim_requests($cql)[0]);
}

$batch = new Qor\BatchStatement(Qor::BATCH_UNLOGGED);
$insert = new Qor\SimpleStatement('INSERT INTO qor_wire.t (k, a) VALUES (?, ?)');
$batch->add($insert, ['b1', 1]);
$batch->add($insert, ['b2', 2]);
qor_sim_clear_logs();
$rows = $session->execute($batch, new Qor\ExecutionOptions(['page_size' => 10, 'serial_consistency' => Qor::CONSISTENCY_SERIAL,
    'consistency' => Qor::CONSISTENCY_ONE, 'timestamp' => 99, 'arguments' => ['ignored']]));
show('batch', qor_sim_requests('INSERT INTO qor_wire.t (k, a)')[0]);
var_dump($rows->isLastPage());
$session->close();
?>
--EXPECT--
defaults:             opcode=QUERY consistency=10 page_size=5000
consistency QUORUM:   opcode=QUERY consistency=4 page_size=5000
serial, page, stamp:  opcode=QUERY consistency=10 serial_consistency=9 page_size=7 timestamp=1234567890123456
positional values:    opcode=QUERY consistency=10 page_size=5000 values=:70,:00000002,:780079
named values:         opcode=QUERY consistency=10 page_size=5000 values=b:7a,k:6e,a:00000003
batch:                opcode=BATCH consistency=1 timestamp=99 batch_type=1 child[2 values] child[2 values]
bool(true)
