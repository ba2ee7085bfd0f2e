--TEST--
Session: SASL PLAIN and GSSAPI logins to the extended server's authenticator, and their refusals
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';
$qor = qor_sims()['qor'];

function release(Qor\Session $session): string
{
    $rows = $session->execute(new Qor\SimpleStatement('SELECT release_version FROM system.local'));
    $session->close();
    return $rows[0]['release_version'];
}

function attempt(string $name, callable $connect): void
{
    try {
        $release = release($connect());
        echo "$name: connected to $release\n";
    } catch (Qor\Exception $e) {
        echo "$name: ", get_class($e), "\n";
        foreach (['Failed to acquire principal credentials', 'GSSAPI', 'wrong'] as $part) {
            if (str_contains($e->getMessage(), $part)) {
                echo "  message names: $part\n";
                break;
            }
        }
    }
}

attempt('plain text', fn() => qor_sim_cluster('qor')
    ->withPlaintextAuthenticator($qor['username'], $qor['password'])->build()->connect());
attempt('plain text, wrong password', fn() => qor_sim_cluster('qor')
    ->withPlaintextAuthenticator($qor['username'], 'wrong')->build()->connect());
// The extended authenticator set last wins over plain credentials set before it.
attempt('credentials, then plain text', fn() => qor_sim_cluster('qor')
    ->withCredentials('nobody', 'nothing')
    ->withPlaintextAuthenticator($qor['username'], $qor['password'])->build()->connect());

attempt('gssapi, default credential', fn() => qor_sim_cluster('krb')
    ->withGssapiAuthenticator('qor')->build()->connect());
attempt('gssapi, named principal', fn() => qor_sim_cluster('krb')
    ->withGssapiAuthenticator('qor', 'alice@QOR.TEST')->build()->connect());
attempt('gssapi, unknown principal', fn() => qor_sim_cluster('krb')
    ->withGssapiAuthenticator('qor', 'nobody@QOR.TEST')->build()->connect());

// A persistent cluster that logged in is not shared with a builder whose password differs.
$good = qor_sim_cluster('qor')->withPersistentSessions(true)
    ->withPlaintextAuthenticator($qor['username'], $qor['password'])->build()->connect();
attempt('persistent, other password', fn() => qor_sim_cluster('qor')->withPersistentSessions(true)
    ->withPlaintextAuthenticator($qor['username'], 'wrong')->build()->connect());

// Argument checks.
foreach ([
    'username not a string' => fn() => Qor::cluster()->withPlaintextAuthenticator(1, 'p'),
    'password not a string' => fn() => Qor::cluster()->withPlaintextAuthenticator('u', null),
    'service not a string' => fn() => Qor::cluster()->withGssapiAuthenticator(1.5),
    'principal not a string' => fn() => Qor::cluster()->withGssapiAuthenticator('qor', 5),
] as $name => $call) {
    try {
        $call();
        echo "$name: accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo "$name: ", $e->getMessage(), "\n";
    }
}
$builder = Qor::cluster();
var_dump($builder->withGssapiAuthenticator('qor') === $builder);
?>
--EXPECT--
plain text: connected to 3.11.4
plain text, wrong password: Qor\Exception\AuthenticationException
credentials, then plain text: connected to 3.11.4
gssapi, default credential: connected to 3.11.4
gssapi, named principal: connected to 3.11.4
gssapi, unknown principal: Qor\Exception\AuthenticationException
  message names: Failed to acquire principal credentials
persistent, other password: Qor\Exception\AuthenticationException
username not a string: username must be a string, 1 given
password not a string: password must be a string,  given
service not a string: service must be a string, 1.5 given
principal not a string: principal must be a string, 5 given
bool(true)
