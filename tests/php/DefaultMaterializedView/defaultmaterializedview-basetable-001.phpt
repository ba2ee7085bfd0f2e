--TEST--
DefaultMaterializedView: a view with its base table, keys, options and the table's view listing
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
qor_cql($session,
    "CREATE KEYSPACE kview WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}",
    'CREATE TABLE kview.users (id int, name text, email text, PRIMARY KEY (id))');
foreach (['by_name' => ['name'], 'by_email' => ['email']] as $view => $key) {
    qor_sim_control('POST', '/views', json_encode(['keyspace' => 'kview', 'name' => $view,
        'base_table' => 'users', 'partition_key' => $key, 'clustering' => ['id'],
        'where_clause' => "$key[0] IS NOT NULL AND id IS NOT NULL"]));
}
$schema = qor_schema_wait($session, fn($s) => ($k = $s->keyspace('kview')) && $k->materializedView('by_name')
    && $k->materializedView('by_email') && count($k->table('users')->materializedViews()) === 2);
$keyspace = $schema->keyspace('kview');

$view = $keyspace->materializedView('by_name');
echo get_class($view), ' ', $view->name(), ' ', get_parent_class($view), "\n";
var_dump($view instanceof Qor\Table);
echo 'partitionKey: ', implode(', ', array_map(fn($c) => $c->name(), $view->partitionKey())), "\n";
echo 'clusteringKey: ', implode(', ', array_map(fn($c) => $c->name(), $view->clusteringKey())), "\n";
echo 'primaryKey: ', implode(', ', array_map(fn($c) => $c->name(), $view->primaryKey())), "\n";
echo 'clusteringOrder: ', implode(', ', $view->clusteringOrder()), "\n";
echo 'columns: ', implode(', ', array_keys($view->columns())), ' ', $view->column('email')->type(), "\n";
var_dump($view->column('nope'));
$options = $view->options();
var_dump($options['view_name'], $options['base_table_name'], $options['where_clause'],
    isset($options['keyspace_name']), $view->option('view_name'));
// A view's getters have no fallback to the "compaction" entry; the table's do.
var_dump($view->compactionStrategyClassName(), $view->compressionParameters(), $view->comment() === ($options['comment'] ?? false));
var_dump($keyspace->table('users')->compactionStrategyClassName() instanceof Qor\Map);

$base = $view->baseTable();
echo get_class($base), ' ', $base->name(), "\n";
var_dump($view->baseTable() === $base);
echo 'views of the base table: ', implode(', ', array_keys($base->materializedViews())), "\n";
echo 'views of the keyspace: ', implode(', ', array_keys($keyspace->materializedViews())), "\n";
var_dump(get_class($base->materializedView('by_email')), $base->materializedView('nope'), $keyspace->materializedView('nope'),
    $keyspace->materializedView('by_name') == $view, $keyspace->materializedView('by_name') == $base);

// The table list of a keyspace holds tables only.
echo 'tables: ', implode(', ', array_keys($keyspace->tables())), "\n";
qor_cql($session, 'DROP KEYSPACE kview');
$session->close();
?>
--EXPECT--
Qor\DefaultMaterializedView by_name Qor\MaterializedView
bool(true)
partitionKey: name
clusteringKey: id
primaryKey: name, id
clusteringOrder: asc
columns: name, id, email text
bool(false)
string(7) "by_name"
string(5) "users"
string(35) "name IS NOT NULL AND id IS NOT NULL"
bool(false)
string(7) "by_name"
bool(false)
bool(false)
bool(true)
bool(true)
Qor\DefaultTable users
bool(true)
views of the base table: by_email, by_name
views of the keyspace: by_email, by_name
string(27) "Qor\DefaultMaterializedView"
bool(false)
bool(false)
bool(true)
bool(false)
tables: users
