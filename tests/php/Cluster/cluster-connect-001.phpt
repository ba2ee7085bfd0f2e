--TEST--
Cluster: connect to a simulated cluster, plainly and persistently; a failed connect throws
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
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
?>
--EXPECT--
bool(true)
bool(true)
Qor\Exception\RuntimeException 16777239: Already closing or closed
Qor\Exception\RuntimeException: No hosts available for the control connection
