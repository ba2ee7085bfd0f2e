--TEST--
Cluster\Builder::build: persistent clusters are shared by equal settings only; secrets and TLS count
--FILE--
<?php
require __DIR__ . '/../common.inc';

function clusters(): int
{
    ob_start();
    (new ReflectionExtension('qor'))->info();
    foreach (explode("\n", ob_get_clean()) as $line) {
        if (str_starts_with($line, 'Persistent Clusters => ')) return (int) substr($line, 23);
    }
    return -1;
}

$dir = qor_work_dir(__FILE__);
$ca = function (string $name) use ($dir): string {
    $key = openssl_pkey_new(['private_key_bits' => 2048]);
    $cert = openssl_csr_sign(openssl_csr_new(['commonName' => $name], $key), null, $key, 1);
    openssl_x509_export($cert, $pem);
    file_put_contents("$dir/$name.pem", $pem);
    return "$dir/$name.pem";
};
$caA = $ca('a');
$caB = $ca('b');

// [name, builder]: each row must make a cluster of its own, except where it says "same as".
$rows = [
    ['fresh', fn() => Qor::cluster()],
    ['fresh again: same as fresh', fn() => Qor::cluster()],
    ['other session defaults: same as fresh', fn() => Qor::cluster()->withDefaultPageSize(10)
        ->withDefaultConsistency(Qor::CONSISTENCY_ONE)->withDefaultTimeout(3)],
    ['credentials', fn() => Qor::cluster()->withCredentials('u', 'p1')],
    ['other password', fn() => Qor::cluster()->withCredentials('u', 'p2')],
    ['same password: same as credentials', fn() => Qor::cluster()->withCredentials('u', 'p1')],
    ['empty password', fn() => Qor::cluster()->withCredentials('u', '')],
    ['TLS with CA a', fn() => Qor::cluster()->withSSL(Qor::ssl()->withTrustedCerts($caA)->build())],
    ['TLS with CA b', fn() => Qor::cluster()->withSSL(Qor::ssl()->withTrustedCerts($caB)->build())],
    ['TLS with CA a again: same as TLS with CA a',
        fn() => Qor::cluster()->withSSL(Qor::ssl()->withTrustedCerts($caA)->build())],
    ['TLS with CA a, no checks', fn() => Qor::cluster()->withSSL(Qor::ssl()
        ->withVerifyFlags(Qor::VERIFY_NONE)->withTrustedCerts($caA)->build())],
    // Without escaping both would write "...:a:b:..." for the two host lists.
    ['blacklist a:b', fn() => Qor::cluster()->withBlackListHosts('a:b')],
    ['blacklist a, whitelist b:', fn() => Qor::cluster()->withBlackListHosts('a')->withWhiteListHosts('b:')],
    ['blacklist a\\:b', fn() => Qor::cluster()->withBlackListHosts('a\\')->withWhiteListHosts(':b')],
    ['other blacklist', fn() => Qor::cluster()->withBlackListHosts('127.0.0.2')],
    ['port', fn() => Qor::cluster()->withPort(9043)],
    ['graph options made with new: same as fresh', fn() => Qor::cluster()->withGraphOptions(new Qor\Graph\Options())],
    ['graph options of a fresh builder', fn() => Qor::cluster()->withGraphOptions(Qor::graphOptions()->build())],
    ['graph source a:b, name c', fn() => Qor::cluster()->withGraphOptions(
        Qor::graphOptions()->withGraphSource('a:b')->withGraphName('c')->build())],
    ['graph source a, name b:c', fn() => Qor::cluster()->withGraphOptions(
        Qor::graphOptions()->withGraphSource('a')->withGraphName('b:c')->build())],
    ['graph request timeout', fn() => Qor::cluster()->withGraphOptions(Qor::graphOptions()->withRequestTimeout(1.5)->build())],
    ['graph request timeout again: same as graph request timeout',
        fn() => Qor::cluster()->withGraphOptions(Qor::graphOptions()->withRequestTimeout(1.5)->build())],
    ['graph read consistency', fn() => Qor::cluster()->withGraphOptions(
        Qor::graphOptions()->withReadConsistency(Qor::CONSISTENCY_ONE)->build())],
];
$seen = [];
foreach ($rows as [$name, $make]) {
    $before = clusters();
    $cluster = $make()->build();
    $grew = clusters() - $before;
    $expected = str_contains($name, ': same as ') ? 0 : 1;
    echo $name, ': ', $grew === $expected ? 'ok' : "grew by $grew", "\n";
}

// Not persistent: nothing is stored, every build makes its own cluster.
$before = clusters();
$a = Qor::cluster()->withPersistentSessions(false)->build();
$b = Qor::cluster()->withPersistentSessions(false)->build();
var_dump(clusters() - $before, $a instanceof Qor\DefaultCluster, $a == $b);
?>
--EXPECT--
fresh: ok
fresh again: same as fresh: ok
other session defaults: same as fresh: ok
credentials: ok
other password: ok
same password: same as credentials: ok
empty password: ok
TLS with CA a: ok
TLS with CA b: ok
TLS with CA a again: same as TLS with CA a: ok
TLS with CA a, no checks: ok
blacklist a:b: ok
blacklist a, whitelist b:: ok
blacklist a\:b: ok
other blacklist: ok
port: ok
graph options made with new: same as fresh: ok
graph options of a fresh builder: ok
graph source a:b, name c: ok
graph source a, name b:c: ok
graph request timeout: ok
graph request timeout again: same as graph request timeout: ok
graph read consistency: ok
int(0)
bool(true)
bool(true)
