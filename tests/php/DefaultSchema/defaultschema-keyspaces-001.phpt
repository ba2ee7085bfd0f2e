--TEST--
DefaultSchema: keyspace listing in byte order, lookups, replication of both strategies, version after a change, on both schema generations
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

function show(mixed $value): string
{
    if ($value instanceof Qor\Map) {
        $entries = array_map(null, $value->keys(), $value->values());
        usort($entries, fn($a, $b) => strcmp($a[0], $b[0]));
        return 'Map<' . $value->type()->keyType() . ', ' . $value->type()->valueType() . '> '
            . implode(' ', array_map(fn($e) => "$e[0]=$e[1]", $entries));
    }
    return var_export($value, true);
}

foreach (['main' => '3.11', 'legacy21' => '2.1'] as $sim => $release) {
    echo "== $release\n";
    $session = qor_sim_cluster($sim)->build()->connect();
    $before = $session->schema();
    // Quoted names keep their case: byte order puts upper case first.
    qor_cql($session,
        "CREATE KEYSPACE \"Ksch_b\" WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 2}",
        "CREATE KEYSPACE ksch_a WITH replication = {'class': 'NetworkTopologyStrategy', 'dc1': 3, 'dc2': 1} AND durable_writes = false",
        "CREATE KEYSPACE ksch_c WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}");
    $schema = qor_schema_wait($session, fn($s) => $s->keyspace('ksch_c') !== false);

    $names = array_keys($schema->keyspaces());
    $sorted = $names;
    usort($sorted, 'strcmp');
    var_dump($names === $sorted);
    echo implode(' ', array_values(array_filter($names, fn($n) => stripos($n, 'ksch_') === 0))), "\n";
    var_dump(in_array('system', $names, true), $schema->version() > $before->version(),
        $session->schema()->version() === $session->schema()->version());

    foreach (['Ksch_b', 'ksch_a'] as $name) {
        $keyspace = $schema->keyspace($name);
        echo get_class($keyspace), ' ', $keyspace->name(), "\n";
        echo '  class:   ', show($keyspace->replicationClassName()), "\n";
        echo '  options: ', show($keyspace->replicationOptions()), "\n";
        echo '  durable: ', show($keyspace->hasDurableWrites()), "\n";
    }
    var_dump($schema->keyspace('ksch_B'), $schema->keyspace(''), $schema->keyspaces()['ksch_c'] == $schema->keyspace('ksch_c'),
        $schema->keyspace('ksch_c') === $schema->keyspace('ksch_c'));
    qor_cql($session, 'DROP KEYSPACE "Ksch_b"', 'DROP KEYSPACE ksch_a', 'DROP KEYSPACE ksch_c');
    $session->close();
}
?>
--EXPECT--
== 3.11
bool(true)
Ksch_b ksch_a ksch_c
bool(true)
bool(true)
bool(true)
Qor\DefaultKeyspace Ksch_b
  class:   Map<varchar, varchar> class=org.apache.cassandra.locator.SimpleStrategy replication_factor=2
  options: Map<varchar, varchar> class=org.apache.cassandra.locator.SimpleStrategy replication_factor=2
  durable: true
Qor\DefaultKeyspace ksch_a
  class:   Map<varchar, varchar> class=org.apache.cassandra.locator.NetworkTopologyStrategy dc1=3 dc2=1
  options: Map<varchar, varchar> class=org.apache.cassandra.locator.NetworkTopologyStrategy dc1=3 dc2=1
  durable: false
bool(false)
bool(false)
bool(true)
bool(false)
== 2.1
bool(true)
Ksch_b ksch_a ksch_c
bool(true)
bool(true)
bool(true)
Qor\DefaultKeyspace Ksch_b
  class:   'org.apache.cassandra.locator.SimpleStrategy'
  options: Map<text, text> replication_factor=2
  durable: true
Qor\DefaultKeyspace ksch_a
  class:   'org.apache.cassandra.locator.NetworkTopologyStrategy'
  options: Map<text, text> dc1=3 dc2=1
  durable: false
bool(false)
bool(false)
bool(true)
bool(false)
