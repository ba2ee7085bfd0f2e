--TEST--
Session: arguments bound by position and by name, whole strings, values of the module's classes, and refusals
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';
$session = qor_sim_cluster()->build()->connect();
$session->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS php_bind WITH replication = "
    . "{'class': 'SimpleStrategy', 'replication_factor': 1}"));
$session->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS php_bind.t (k int PRIMARY KEY, '
    . 't text, b bigint, s smallint, f float, d double, ok boolean, ts timestamp, tags set<text>)'));

$insert = $session->prepare('INSERT INTO php_bind.t (k, t, b, s, f, d, ok, ts, tags) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
$tags = new Qor\Set(Qor::TYPE_TEXT);
$tags->add('a');
$tags->add('b');
$session->execute($insert, new Qor\ExecutionOptions(['arguments' => [
    1, "with\0nul", new Qor\Bigint('9007199254740993'), new Qor\Smallint(-2), new Qor\Float(1.5), 2.25,
    true, new Qor\Timestamp(1700000000, 0), $tags]]));
// By name (a prepared statement's markers are named after their columns), in any order, and null.
$session->execute($insert, new Qor\ExecutionOptions(['arguments' => [
    'tags' => null, 'ts' => null, 'ok' => false, 'd' => 0.5, 'f' => new Qor\Float(0.25),
    's' => new Qor\Smallint(7), 'b' => new Qor\Bigint(5), 't' => 'named', 'k' => 2]]));

$select = $session->prepare('SELECT * FROM php_bind.t WHERE k = ?');
foreach ([1, 2] as $k) {
    $row = $session->execute($select, new Qor\ExecutionOptions(['arguments' => [$k]]))->first();
    echo $k, ': ', json_encode($row['t']), ' ', $row['b'], ' ', $row['s'], ' ', $row['f'], ' ', $row['d'], ' ',
        var_export($row['ok'], true), ' ', $row['ts'] === null ? 'null' : $row['ts']->time(), ' ',
        $row['tags'] === null ? 'null' : implode(',', $row['tags']->values()), "\n";
}

$cases = [
    'index past the markers' => fn() => $session->execute(new Qor\SimpleStatement('SELECT * FROM php_bind.t WHERE k = ?'),
        new Qor\ExecutionOptions(['arguments' => [5 => 1]])),
    'int past 32 bits' => fn() => $session->execute($select, new Qor\ExecutionOptions(['arguments' => [2 ** 32 + 1]])),
    'wrong type for the column' => fn() => $session->execute($select, new Qor\ExecutionOptions(['arguments' => ['1']])),
    'unknown name' => fn() => $session->execute($select, new Qor\ExecutionOptions(['arguments' => ['nope' => 1]])),
    'an array value' => fn() => $session->execute($select, new Qor\ExecutionOptions(['arguments' => [[1]]])),
    'an object of another class' => fn() => $session->execute($select,
        new Qor\ExecutionOptions(['arguments' => [new stdClass()]])),
    'a NUL byte bound by name' => fn() => $session->execute($insert,
        new Qor\ExecutionOptions(['arguments' => ['k' => 3, 't' => "a\0b"]])),
];
foreach ($cases as $name => $call) {
    echo $name, ': ', qor_try($call), "\n";
}
$session->close();
?>
--EXPECT--
1: "with\u0000nul" 9007199254740993 -2 1.50000000000000 2.25 true 1700000000 a,b
2: "named" 5 7 0.25000000000000 0.5 false null null
index past the markers: Qor\Exception\InvalidArgumentException: Index out of bounds
int past 32 bits: Qor\Exception\RangeException: Value is too small or too big for int: '4294967297'
wrong type for the column: Qor\Exception\InvalidArgumentException: Invalid value type
unknown name: Qor\Exception\InvalidArgumentException: No value or column for name
an array value: Qor\Exception\InvalidArgumentException: argument must be a value that a statement can bind, an array given
an object of another class: Qor\Exception\InvalidArgumentException: argument must be a value that a statement can bind, an instance of stdClass given
a NUL byte bound by name: Qor\Exception\InvalidArgumentException: Invalid value type
