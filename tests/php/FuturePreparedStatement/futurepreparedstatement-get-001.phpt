--TEST--
FuturePreparedStatement, FutureRows: repeated gets give the cached statement and new pages over the same rows
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
$future = $session->prepareAsync('SELECT key, release_version FROM system.local');
$prepared = $future->get();
var_dump(get_class($prepared), $prepared === $future->get(), $prepared === $future->get(0));

$rows = $session->executeAsync($prepared);
$first = $rows->get(30);
$second = $rows->get();
var_dump($first === $second, $first->first() === $second->first(), $first->count(), $first->isLastPage());
// The two pages share the rows and with them one iteration position.
$first->next();
var_dump($second->valid(), $second->key());

// A failed preparation is not cached: every get throws again.
$bad = $session->prepareAsync('SELEC nothing');
for ($i = 0; $i < 2; $i++) {
    try {
        $bad->get();
    } catch (Qor\Exception\InvalidSyntaxException $e) {
        echo get_class($e), "\n";
    }
}
$session->close();
?>
--EXPECT--
string(21) "Qor\PreparedStatement"
bool(true)
bool(true)
bool(false)
bool(true)
int(1)
bool(true)
bool(false)
NULL
Qor\Exception\InvalidSyntaxException
Qor\Exception\InvalidSyntaxException
