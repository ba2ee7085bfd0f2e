--TEST--
DefaultTable: keys, clustering order, columns, every option getter, indexes and user types on both schema generations; a snapshot outlives DROP TABLE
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
        return 'Map ' . implode(' ', array_map(fn($e) => "$e[0]=$e[1]", $entries));
    }
    if (is_object($value)) {
        return get_class($value) . ' ' . $value;
    }
    return var_export($value, true);
}

$getters = ['comment', 'readRepairChance', 'localReadRepairChance', 'gcGraceSeconds', 'caching',
    'bloomFilterFPChance', 'memtableFlushPeriodMs', 'defaultTTL', 'speculativeRetry', 'indexInterval',
    'compactionStrategyClassName', 'compactionStrategyOptions', 'compressionParameters',
    'populateIOCacheOnFlush', 'replicateOnWrite', 'maxIndexInterval', 'minIndexInterval'];

foreach (['main' => '3.11', 'legacy21' => '2.1'] as $sim => $release) {
    echo "== $release\n";
    $session = qor_sim_cluster($sim)->build()->connect();
    qor_cql($session,
        "CREATE KEYSPACE ktbl WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}",
        'CREATE TYPE ktbl.address (street text, zip int)',
        'CREATE TYPE ktbl.point (x double, y double)',
        "CREATE TABLE ktbl.t (a int, b text, c int, d text, s int static, l frozen<list<int>>,
            m map<text, int>, u frozen<address>, v int, w text, PRIMARY KEY ((a, b), c, d))
            WITH CLUSTERING ORDER BY (c DESC, d ASC) AND comment = 'keys' AND gc_grace_seconds = 3600",
        'CREATE TABLE ktbl.single (k int PRIMARY KEY, x int)',
        'CREATE INDEX t_v ON ktbl.t (v)',
        "CREATE CUSTOM INDEX t_w ON ktbl.t (w) USING 'org.example.WordIndex'");
    $schema = qor_schema_wait($session, function ($s) {
        $t = ($k = $s->keyspace('ktbl')) ? $k->table('t') : false;
        return $t && $t->index('t_w') && $k->table('single') && $k->userType('point');
    });
    $keyspace = $schema->keyspace('ktbl');
    $table = $keyspace->table('t');
    echo get_class($table), ' ', $table->name(), "\n";
    foreach (['partitionKey', 'clusteringKey', 'primaryKey'] as $method) {
        echo "$method: ", implode(', ', array_map(fn($c) => $c->name(), $table->$method())), "\n";
    }
    echo 'clusteringOrder: ', implode(', ', $table->clusteringOrder()), "\n";
    // Cached lists hold the same column objects; the primary key has columns of its own.
    var_dump($table->partitionKey()[0] === $table->partitionKey()[0],
        $table->primaryKey()[0] === $table->partitionKey()[0], $table->primaryKey()[0] == $table->partitionKey()[0]);
    foreach ($table->columns() as $name => $column) {
        printf("%-2s %-28s reversed=%d static=%d frozen=%d index=%s %s\n", $name,
            get_class($column->type()) . ' ' . $column->type(), @$column->isReversed(), $column->isStatic(),
            $column->isFrozen(), show(@$column->indexName()), show(@$column->indexOptions()));
    }
    $column = $table->column('c');
    var_dump($column->isReversed());
    var_dump($table->column('nope'), $table->column('c') == $table->column('c'), $table->column('c') === $table->column('c'));

    foreach ($getters as $getter) {
        printf("%-28s %s\n", $getter, show($table->$getter()));
    }
    $options = $table->options();
    var_dump(isset($options['keyspace_name']) || isset($options['table_name']) || isset($options['columnfamily_name']),
        $table->option('comment'), $table->option('no_such_field'));

    foreach ($table->indexes() as $name => $index) {
        $options = $index->options();
        ksort($options);
        echo "index $name: ", $index->name(), ' ', $index->kind(), ' target=', $index->target(),
            ' className=', show($index->className()), ' custom=', show($index->isCustom()),
            ' option(class_name)=', show($index->option('class_name')), ' options=', json_encode($options), "\n";
    }
    var_dump($table->index('nope'), get_class($table->index('t_v')));

    $single = $keyspace->table('single');
    var_dump(array_map(fn($c) => $c->name(), $single->primaryKey()), $single->clusteringKey(),
        $single->clusteringOrder(), $single->indexes(), $single->materializedViews());
    echo 'tables: ', implode(', ', array_keys($keyspace->tables())), "\n";

    foreach ($keyspace->userTypes() as $name => $type) {
        echo "type $name: ", get_class($type), ' ', $type, ' ',
            implode(', ', array_map(fn($n, $t) => "$n $t", array_keys($type->types()), $type->types())), "\n";
    }
    echo 'userType: ', $keyspace->userType('address'), "\n";
    var_dump($keyspace->userType('nope'), $keyspace->table('nope'));

    // The snapshot taken before the drop answers from itself afterwards.
    qor_cql($session, 'DROP TABLE ktbl.t');
    qor_schema_wait($session, fn($s) => $s->keyspace('ktbl')->table('t') === false);
    unset($schema, $keyspace);
    echo 'after drop: ', $table->name(), ' ', count($table->columns()), ' columns, ',
        implode(', ', array_keys($table->indexes())), ', ', $table->comment(), "\n";
    qor_cql($session, 'DROP KEYSPACE ktbl');
    $session->close();
    echo 'after close: ', $table->column('a')->type(), "\n";
}
?>
--EXPECTF--
== 3.11
Qor\DefaultTable t
partitionKey: a, b
clusteringKey: c, d
primaryKey: a, b, c, d
clusteringOrder: desc, asc
bool(true)
bool(false)
bool(true)
a  Qor\Type\Scalar int          reversed=0 static=0 frozen=0 index=NULL NULL
b  Qor\Type\Scalar text         reversed=0 static=0 frozen=0 index=NULL NULL
c  Qor\Type\Scalar int          reversed=1 static=0 frozen=0 index=NULL NULL
d  Qor\Type\Scalar text         reversed=0 static=0 frozen=0 index=NULL NULL
l  Qor\Type\Collection list<int> reversed=0 static=0 frozen=1 index=NULL NULL
m  Qor\Type\Map map<text, int>  reversed=0 static=0 frozen=0 index=NULL NULL
s  Qor\Type\Scalar int          reversed=0 static=1 frozen=0 index=NULL NULL
u  Qor\Type\UserType ktbl.address reversed=0 static=0 frozen=1 index=NULL NULL
v  Qor\Type\Scalar int          reversed=0 static=0 frozen=0 index=NULL NULL
w  Qor\Type\Scalar text         reversed=0 static=0 frozen=0 index=NULL NULL

Deprecated: Method Qor\DefaultColumn::isReversed() is deprecated in %s on line %d
bool(true)
bool(false)
bool(true)
bool(false)
comment                      'keys'
readRepairChance             0.0
localReadRepairChance        false
gcGraceSeconds               3600
caching                      Map keys=ALL rows_per_partition=NONE
bloomFilterFPChance          0.01
memtableFlushPeriodMs        0
defaultTTL                   0
speculativeRetry             '99PERCENTILE'
indexInterval                false
compactionStrategyClassName  Map class=org.apache.cassandra.db.compaction.SizeTieredCompactionStrategy max_threshold=32 min_threshold=4
compactionStrategyOptions    Map class=org.apache.cassandra.db.compaction.SizeTieredCompactionStrategy max_threshold=32 min_threshold=4
compressionParameters        Map chunk_length_in_kb=64 class=org.apache.cassandra.io.compress.LZ4Compressor
populateIOCacheOnFlush       false
replicateOnWrite             false
maxIndexInterval             2048
minIndexInterval             128
bool(false)
string(4) "keys"
bool(false)
index t_v: t_v composites target=v className=false custom=false option(class_name)=false options={"target":"v"}
index t_w: t_w custom target=w className='org.example.WordIndex' custom=true option(class_name)='org.example.WordIndex' options={"class_name":"org.example.WordIndex","target":"w"}
bool(false)
string(16) "Qor\DefaultIndex"
array(1) {
  [0]=>
  string(1) "k"
}
array(0) {
}
array(0) {
}
array(0) {
}
array(0) {
}
tables: single, t
type address: Qor\Type\UserType ktbl.address street text, zip int
type point: Qor\Type\UserType ktbl.point x double, y double
userType: ktbl.address
NULL
bool(false)
after drop: t 10 columns, t_v, t_w, keys
after close: int
== 2.1
Qor\DefaultTable t
partitionKey: a, b
clusteringKey: c, d
primaryKey: a, b, c, d
clusteringOrder: desc, asc
bool(true)
bool(false)
bool(true)
a  Qor\Type\Scalar int          reversed=0 static=0 frozen=0 index=NULL NULL
b  Qor\Type\Scalar varchar      reversed=0 static=0 frozen=0 index=NULL NULL
c  Qor\Type\Scalar int          reversed=1 static=0 frozen=0 index=NULL NULL
d  Qor\Type\Scalar varchar      reversed=0 static=0 frozen=0 index=NULL NULL
l  Qor\Type\Collection list<int> reversed=0 static=0 frozen=1 index=NULL NULL
m  Qor\Type\Map map<varchar, int> reversed=0 static=0 frozen=0 index=NULL NULL
s  Qor\Type\Scalar int          reversed=0 static=1 frozen=0 index=NULL NULL
u  Qor\Type\UserType ktbl.address reversed=0 static=0 frozen=1 index=NULL NULL
v  Qor\Type\Scalar int          reversed=0 static=0 frozen=0 index='t_v' Map 
w  Qor\Type\Scalar varchar      reversed=0 static=0 frozen=0 index='t_w' Map class_name=org.example.WordIndex

Deprecated: Method Qor\DefaultColumn::isReversed() is deprecated in %s on line %d
bool(true)
bool(false)
bool(true)
bool(false)
comment                      'keys'
readRepairChance             0.0
localReadRepairChance        0.1
gcGraceSeconds               3600
caching                      '{"keys":"ALL", "rows_per_partition":"NONE"}'
bloomFilterFPChance          0.01
memtableFlushPeriodMs        0
defaultTTL                   0
speculativeRetry             '99.0PERCENTILE'
indexInterval                128
compactionStrategyClassName  'org.apache.cassandra.db.compaction.SizeTieredCompactionStrategy'
compactionStrategyOptions    Map 
compressionParameters        Map sstable_compression=org.apache.cassandra.io.compress.LZ4Compressor
populateIOCacheOnFlush       false
replicateOnWrite             false
maxIndexInterval             2048
minIndexInterval             128
bool(false)
string(4) "keys"
bool(false)
index t_v: t_v composites target=v className=false custom=false option(class_name)=false options=[]
index t_w: t_w custom target=w className='org.example.WordIndex' custom=true option(class_name)='org.example.WordIndex' options={"class_name":"org.example.WordIndex"}
bool(false)
string(16) "Qor\DefaultIndex"
array(1) {
  [0]=>
  string(1) "k"
}
array(0) {
}
array(0) {
}
array(0) {
}
array(0) {
}
tables: single, t
type address: Qor\Type\UserType ktbl.address street text, zip int
type point: Qor\Type\UserType ktbl.point x double, y double
userType: ktbl.address
NULL
bool(false)
after drop: t 10 columns, t_v, t_w, keys
after close: int
