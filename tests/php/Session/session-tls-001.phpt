--TEST--
Session: TLS with peer certificate and identity checks; an untrusted CA or a certificate for another address fails
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';
$sims = qor_sims();
$tls = $sims['tls'];
$mismatch = $sims['mismatch'];

$checks = Qor::VERIFY_PEER_CERT | Qor::VERIFY_PEER_IDENTITY;
$options = Qor::ssl()->withVerifyFlags($checks)->withTrustedCerts("{$tls['dir']}/ca.pem")
    ->withClientCert("{$tls['dir']}/client.pem")->withPrivateKey("{$tls['dir']}/client-key.pem")->build();
$session = qor_sim_cluster('tls')->withSSL($options)->build()->connect();
$rows = $session->execute(new Qor\SimpleStatement('SELECT cluster_name FROM system.local'));
var_dump($rows[0]['cluster_name']);
$session->close();

$cases = [
    // The node's certificate is not from this CA.
    'untrusted CA' => [$tls['port'], Qor::ssl()->withVerifyFlags($checks)
        ->withTrustedCerts("{$mismatch['dir']}/ca.pem")->build()],
    // Nothing trusted at all, with the default chain check.
    'nothing trusted' => [$tls['port'], Qor::ssl()->build()],
    // A valid chain, but the certificate names 10.255.255.1, not 127.0.0.1.
    'mismatched identity' => [$mismatch['port'], Qor::ssl()->withVerifyFlags($checks)
        ->withTrustedCerts("{$mismatch['dir']}/ca.pem")->build()],
];
foreach ($cases as $name => [$port, $ssl]) {
    try {
        Qor::cluster()->withPort($port)->withPersistentSessions(false)->withConnectTimeout(10)
            ->withSSL($ssl)->build()->connect();
        echo "$name: connected\n";
    } catch (Qor\Exception $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), "\n";
    }
}
?>
--EXPECT--
string(7) "qor-sim"
untrusted CA: Qor\Exception\InvalidArgumentException: Error verifying peer certificate: unable to verify the first certificate
nothing trusted: Qor\Exception\InvalidArgumentException: Error verifying peer certificate: unable to verify the first certificate
mismatched identity: Qor\Exception\InvalidArgumentException: Error verifying peer certificate: Peer certificate subject name does not match
