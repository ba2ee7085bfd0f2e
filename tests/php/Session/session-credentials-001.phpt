--TEST--
Session: credentials against a PasswordAuthenticator node; wrong or missing ones are refused
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';
$auth = qor_sims()['auth'];

$session = qor_sim_cluster('auth')->withCredentials($auth['username'], $auth['password'])->build()->connect();
$rows = $session->execute(new Qor\SimpleStatement('SELECT release_version FROM system.local'));
var_dump($rows[0]['release_version']);
$session->close();

foreach (['wrong password' => fn($b) => $b->withCredentials($auth['username'], 'wrong'),
          'no credentials' => fn($b) => $b] as $name => $configure) {
    try {
        $configure(qor_sim_cluster('auth'))->build()->connect();
        echo "$name: connected\n";
    } catch (Qor\Exception $e) {
        // The message never carries the password.
        echo "$name: ", get_class($e), str_contains($e->getMessage(), 'wrong') ? ' (password shown)' : '', "\n";
    }
}

// A persistent cluster with the right password is not reused for a wrong one.
$good = qor_sim_cluster('auth')->withPersistentSessions(true)
    ->withCredentials($auth['username'], $auth['password'])->build()->connect();
try {
    qor_sim_cluster('auth')->withPersistentSessions(true)->withCredentials($auth['username'], 'wrong')
        ->build()->connect();
    echo "wrong password, persistent: connected\n";
} catch (Qor\Exception\AuthenticationException $e) {
    echo "wrong password, persistent: refused\n";
}
?>
--EXPECT--
string(6) "3.11.4"
wrong password: Qor\Exception\AuthenticationException
no credentials: Qor\Exception\AuthenticationException
wrong password, persistent: refused
