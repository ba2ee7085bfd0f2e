--TEST--
Cluster: connect to a simulated cluster, plainly and persistently; a failed connect throws
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
var_dump($session instanceof Qor\DefaultSession, $session instanceof Qor\Session);
$session->close();
try {
    $session->close();
} catch (Qor\Exception\RuntimeException $e) {
    echo get_class($e), ' ', $e->getCode(), ': ', $e->getMessage(), "\n";
}

// Nothing listens on port 1.
try {
    Qor::cluster()->withPort(1)->withPersistentSessions(false)->build()->connect();
} catch (Qor\Exception $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}

function counts(): string
{
    ob_start();
    (new ReflectionExtension('qor'))->info();
    $rows = array_filter(explode("\n", ob_get_clean()), fn($l) => str_starts_with($l, 'Persistent '));
    return implode(', ', str_replace(' => ', ' ', $rows));
}

// Persistent: two connects with one keyspace share one driver session; another keyspace, or none,
// makes its own.
$cluster = qor_sim_cluster()->withPersistentSessions(true)->withDefaultTimeout(2.5)->build();
$a = $cluster->connect('system');
$b = $cluster->connect('system');
echo counts(), "\n";
$cluster->connect('system_schema');
$cluster->connect();
echo counts(), "\n";
$future = $cluster->connectAsync('system');
var_dump($future->get() === $future->get(), get_class($future->get()));
echo counts(), "\n";

// A persistent connect that fails forgets its entry, so the next one dials again.
$refused = Qor::cluster()->withPort(1)->build();
foreach ([1, 2] as $attempt) {
    try {
        $refused->connect();
    } catch (Qor\Exception\RuntimeException $e) {
        echo "attempt $attempt: ", $e->getMessage(), '; ', counts(), "\n";
    }
}
$future = $refused->connectAsync();
foreach ([1, 2] as $attempt) {
    try {
        $future->get();
    } catch (Qor\Exception\RuntimeException $e) {
        echo "future get $attempt: ", $e->getMessage(), '; ', counts(), "\n";
    }
}

// Sessions from connect and from connectAsync carry the cluster's defaults (page size 2 here:
// a three-row result comes in two pages either way).
$setup = qor_sim_cluster()->build()->connect();
$setup->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS php_connect WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}"));
$setup->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS php_connect.t (k int PRIMARY KEY)'));
foreach ([1, 2, 3] as $k) $setup->execute(new Qor\SimpleStatement("INSERT INTO php_connect.t (k) VALUES ($k)"));
$paged = qor_sim_cluster()->withDefaultPageSize(2)->build();
foreach (['connect' => $paged->connect('php_connect'), 'connectAsync' => $paged->connectAsync('php_connect')->get()]
         as $how => $session) {
    $rows = $session->execute(new Qor\SimpleStatement('SELECT k FROM t'));
    echo "$how: ", $rows->count(), ' rows, last page: ', var_export($rows->isLastPage(), true), "\n";
}
?>
--EXPECT--
bool(true)
bool(true)
Qor\Exception\RuntimeException 16777239: Already closing or closed
Qor\Exception\RuntimeException: No hosts available for the control connection
Persistent Clusters 1, Persistent Sessions 1
Persistent Clusters 1, Persistent Sessions 3
bool(true)
string(18) "Qor\DefaultSession"
Persistent Clusters 1, Persistent Sessions 3
attempt 1: No hosts available for the control connection; Persistent Clusters 2, Persistent Sessions 3
attempt 2: No hosts available for the control connection; Persistent Clusters 2, Persistent Sessions 3
future get 1: No hosts available for the control connection; Persistent Clusters 2, Persistent Sessions 3
future get 2: No hosts available for the control connection; Persistent Clusters 2, Persistent Sessions 3
connect: 2 rows, last page: false
connectAsync: 2 rows, last page: false
