--TEST--
FutureRows: every server error kind as its class with the server's message, an UNPREPARED answer, a late answer
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
$errors = [
    'syntax' => ['code' => 0x2000, 'message' => "line 1:0 no viable alternative at input 'SELEC'"],
    'invalid' => ['code' => 0x2200, 'message' => 'unconfigured table nope'],
    'unavailable' => ['code' => 0x1000, 'message' => 'Cannot achieve consistency level QUORUM',
        'consistency' => 4, 'required' => 2, 'alive' => 1],
    'read timeout' => ['code' => 0x1200, 'message' => 'Operation timed out - received only 0 responses.',
        'consistency' => 1, 'received' => 0, 'block_for' => 1, 'data_present' => false],
    'write timeout' => ['code' => 0x1100, 'message' => 'Operation timed out - received only 0 responses.',
        'consistency' => 1, 'received' => 0, 'block_for' => 1, 'write_type' => 'SIMPLE'],
    'overloaded' => ['code' => 0x1001, 'message' => 'Too busy'],
    'server error' => ['code' => 0x0000, 'message' => "Server\0error with a NUL"],
    'truncate' => ['code' => 0x1003, 'message' => 'Truncate failed'],
    'unauthorized' => ['code' => 0x2100, 'message' => 'No SELECT permission'],
    'config' => ['code' => 0x2300, 'message' => 'Bad configuration'],
    'already exists' => ['code' => 0x2400, 'message' => 'Table t already exists', 'keyspace' => 'ks', 'table' => 't'],
];
foreach ($errors as $name => $error) {
    $cql = "SELECT * FROM system.local WHERE key = '$name'";
    qor_sim_control('POST', '/rules', json_encode(['when' => ['query' => $cql, 'match' => 'exact'],
        'then' => ['kind' => 'error', 'error' => $error]]));
    // Fallthrough: no retry or next host, so the one scripted answer is the one thrown.
    $options = new Qor\ExecutionOptions(['retry_policy' => new Qor\RetryPolicy\Fallthrough()]);
    foreach (['sync' => fn() => $session->execute(new Qor\SimpleStatement($cql), $options),
        'async' => fn() => $session->executeAsync(new Qor\SimpleStatement($cql), $options)->get()] as $how => $run) {
        try {
            $run();
            echo "$name ($how): no error\n";
        } catch (Qor\Exception $e) {
            echo str_pad("$name ($how):", 22), get_class($e), ': ', json_encode($e->getMessage()), "\n";
        }
    }
}
qor_sim_control('DELETE', '/rules');

// An UNPREPARED answer is the driver's to handle: it prepares the statement again and the
// execution then succeeds, so the script sees rows.
$prepared = $session->prepare('SELECT key FROM system.local');
$rule = qor_sim_control('POST', '/rules', json_encode(['when' => ['opcode' => 'EXECUTE', 'last_attempt' => 1],
    'then' => ['kind' => 'error', 'error' => ['code' => 0x2500, 'message' => 'Prepared query not found',
        'prepared_id' => 'abcd']]]));
echo 'unprepared once: ', $session->execute($prepared)->first()['key'], ', ',
    qor_sim_control('GET', '/rules/' . $rule['id'])['matches'], " match\n";
qor_sim_control('DELETE', '/rules');

// A late answer: the nodes stop reading, so the future cannot resolve within its timeout; once
// they read again the same request completes.
foreach (qor_sim_control('GET', '/status')['nodes'] as $i => $node) {
    qor_sim_control('POST', '/nodes/' . ($i + 1) . '/pause', json_encode(['connection' => 0, 'paused' => true]));
}
$future = $session->executeAsync(new Qor\SimpleStatement('SELECT key FROM system.local'));
try {
    $future->get(0.5);
} catch (Qor\Exception\TimeoutException $e) {
    echo get_class($e), ': ', $e->getMessage(), ' (', $e->getCode(), ")\n";
}
foreach (qor_sim_control('GET', '/status')['nodes'] as $i => $node) {
    qor_sim_control('POST', '/nodes/' . ($i + 1) . '/pause', json_encode(['connection' => 0, 'paused' => false]));
}
echo $future->get()->first()['key'], "\n";
$session->close();
?>
--EXPECT--
syntax (sync):        Qor\Exception\InvalidSyntaxException: "line 1:0 no viable alternative at input 'SELEC'"
syntax (async):       Qor\Exception\InvalidSyntaxException: "line 1:0 no viable alternative at input 'SELEC'"
invalid (sync):       Qor\Exception\InvalidQueryException: "unconfigured table nope"
invalid (async):      Qor\Exception\InvalidQueryException: "unconfigured table nope"
unavailable (sync):   Qor\Exception\UnavailableException: "Cannot achieve consistency level QUORUM"
unavailable (async):  Qor\Exception\UnavailableException: "Cannot achieve consistency level QUORUM"
read timeout (sync):  Qor\Exception\ReadTimeoutException: "Operation timed out - received only 0 responses."
read timeout (async): Qor\Exception\ReadTimeoutException: "Operation timed out - received only 0 responses."
write timeout (sync): Qor\Exception\WriteTimeoutException: "Operation timed out - received only 0 responses."
write timeout (async):Qor\Exception\WriteTimeoutException: "Operation timed out - received only 0 responses."
overloaded (sync):    Qor\Exception\OverloadedException: "Too busy"
overloaded (async):   Qor\Exception\OverloadedException: "Too busy"
server error (sync):  Qor\Exception\ServerException: "Server\u0000error with a NUL"
server error (async): Qor\Exception\ServerException: "Server\u0000error with a NUL"
truncate (sync):      Qor\Exception\TruncateException: "Truncate failed"
truncate (async):     Qor\Exception\TruncateException: "Truncate failed"
unauthorized (sync):  Qor\Exception\UnauthorizedException: "No SELECT permission"
unauthorized (async): Qor\Exception\UnauthorizedException: "No SELECT permission"
config (sync):        Qor\Exception\ConfigurationException: "Bad configuration"
config (async):       Qor\Exception\ConfigurationException: "Bad configuration"
already exists (sync):Qor\Exception\AlreadyExistsException: "Table t already exists"
already exists (async):Qor\Exception\AlreadyExistsException: "Table t already exists"
unprepared once: local, 1 match
Qor\Exception\TimeoutException: Future hasn't resolved within 0.500000 seconds (0)
local
