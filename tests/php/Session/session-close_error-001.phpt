--TEST--
Session: close twice, closeAsync, persistent sessions that stay open, and sessions made without connect
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';
$query = new Qor\SimpleStatement('SELECT key FROM system.local');

$session = qor_sim_cluster()->build()->connect();
var_dump($session->close());
foreach (['close' => fn() => $session->close(), 'closeAsync' => fn() => $session->closeAsync()->get(),
          'execute' => fn() => $session->execute($query)] as $name => $call) {
    try {
        $call();
    } catch (Qor\Exception $e) {
        echo "$name after close: ", get_class($e), ' ', dechex($e->getCode()), ' ', $e->getMessage(), "\n";
    }
}
$session = qor_sim_cluster()->build()->connect();
$future = $session->closeAsync();
var_dump(get_class($future), $future->get());

// A persistent session is never closed by the script.
$persistent = qor_sim_cluster()->withPersistentSessions(true)->build()->connect();
var_dump($persistent->close(), get_class($persistent->closeAsync()), $persistent->closeAsync()->get());
var_dump($persistent->execute($query)[0]['key']);

// Objects the engine makes without connect hold no driver session or cluster.
foreach ([fn() => (new Qor\DefaultSession())->execute($query),
          fn() => (new Qor\DefaultSession())->close(),
          fn() => (new Qor\DefaultCluster())->connect(),
          fn() => (new Qor\FutureSession())->get()] as $call) {
    try {
        $call();
    } catch (Qor\Exception\LogicException $e) {
        echo $e->getMessage(), "\n";
    }
}

// Bad arguments: options and statements of other classes, a bad timeout.
$session = qor_sim_cluster()->build()->connect();
foreach ([fn() => $session->execute($query, new stdClass()),
          fn() => $session->prepare('SELECT 1', new stdClass()),
          fn() => $session->close(0)] as $call) {
    try {
        $call();
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo $e->getMessage(), "\n";
    } catch (TypeError $e) {
        echo 'TypeError', "\n";
    }
}
$session->close();
var_dump($session == qor_sim_cluster()->build()->connect());
try {
    clone $session;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
NULL
close after close: Qor\Exception\RuntimeException 1000017 Already closing or closed
closeAsync after close: Qor\Exception\RuntimeException 1000017 Already closing or closed
execute after close: Qor\Exception\RuntimeException 100000a Session is not connected
string(15) "Qor\FutureClose"
NULL
NULL
string(15) "Qor\FutureValue"
NULL
string(5) "local"
The session is not connected
The session is not connected
The cluster is not configured; use Qor::cluster()->build()
The future holds no driver work.
options must be an instance of Qor\ExecutionOptions or null, an instance of stdClass given
options must be an instance of Qor\ExecutionOptions or null, an instance of stdClass given
timeout must be an positive number of seconds or null, 0 given
bool(true)
Trying to clone an uncloneable object of class Qor\DefaultSession
