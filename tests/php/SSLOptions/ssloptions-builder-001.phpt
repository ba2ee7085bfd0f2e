--TEST--
SSLOptions\Builder: paths are checked when set and read when built; bad or empty files throw
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
$key = openssl_pkey_new(['private_key_bits' => 2048]);
$cert = openssl_csr_sign(openssl_csr_new(['commonName' => 'test'], $key), null, $key, 1);
openssl_x509_export($cert, $certPem);
openssl_pkey_export($key, $keyPem, 'pass phrase');
file_put_contents("$dir/cert.pem", $certPem);
file_put_contents("$dir/key.pem", $keyPem);
file_put_contents("$dir/other.pem", $certPem);
file_put_contents("$dir/garbage.pem", "not a certificate\n");
file_put_contents("$dir/empty.pem", '');

function attempt(string $what, callable $call): void
{
    try {
        $result = $call();
        echo $what, ': ', is_object($result) ? get_class($result) : var_export($result, true), "\n";
    } catch (Qor\Exception $e) {
        echo $what, ': ', get_class($e), ' ', $e->getCode(), ' ', str_replace($GLOBALS['dir'], 'DIR', $e->getMessage()), "\n";
    }
}

$builder = Qor::ssl();
var_dump($builder->withTrustedCerts("$dir/cert.pem", "$dir/other.pem") === $builder);
attempt('a non-string keeps the list', fn() => $builder->withTrustedCerts("$dir/cert.pem", 5));
attempt('a missing file keeps the list', fn() => $builder->withTrustedCerts("$dir/missing.pem"));
attempt('a directory is not a file', fn() => $builder->withClientCert($dir));
attempt('a NUL byte', fn() => $builder->withPrivateKey("$dir/key.pem\0x"));
attempt('build with two trusted certs', fn() => $builder->build());
attempt('client cert and encrypted key', fn() => $builder->withClientCert("$dir/cert.pem")
    ->withPrivateKey("$dir/key.pem", 'pass phrase')->build());
attempt('the key without its passphrase', fn() => $builder->withPrivateKey("$dir/key.pem")->build());
attempt('a wrong passphrase', fn() => $builder->withPrivateKey("$dir/key.pem", 'wrong')->build());
attempt('not a PEM certificate', fn() => Qor::ssl()->withTrustedCerts("$dir/garbage.pem")->build());
attempt('an empty file', fn() => Qor::ssl()->withTrustedCerts("$dir/empty.pem")->build());
$gone = Qor::ssl()->withTrustedCerts("$dir/cert.pem")->withClientCert("$dir/other.pem");
unlink("$dir/other.pem");
attempt('a file gone before build', fn() => $gone->build());

// The include path is never searched: a relative name counts from the working directory only.
set_include_path($dir);
chdir(sys_get_temp_dir());
attempt('relative name not in the working directory', fn() => Qor::ssl()->withTrustedCerts('cert.pem'));
chdir($dir);
attempt('relative name in the working directory', fn() => Qor::ssl()->withTrustedCerts('cert.pem')->build());

// open_basedir: a file outside the allowed tree is not readable for the module either.
ini_set('open_basedir', "$dir/inside");
attempt('outside open_basedir', fn() => Qor::ssl()->withTrustedCerts("$dir/cert.pem"));

$options = Qor::ssl()->build();
var_dump($options == Qor::ssl()->build(), (array) $options);
try {
    clone $options;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
bool(true)
a non-string keeps the list: Qor\Exception\InvalidArgumentException 0 path must be a path to a trusted cert file, 5 given
a missing file keeps the list: Qor\Exception\InvalidArgumentException 0 The path 'DIR/missing.pem' doesn't exist or is not readable
a directory is not a file: Qor\Exception\InvalidArgumentException 0 The path 'DIR' doesn't exist or is not readable
a NUL byte: Qor\Exception\InvalidArgumentException 0 The path 'DIR/key.pem' doesn't exist or is not readable
build with two trusted certs: Qor\SSLOptions
client cert and encrypted key: Qor\SSLOptions
the key without its passphrase: Qor\Exception\InvalidArgumentException 50331650 Unable to load private key
a wrong passphrase: Qor\Exception\InvalidArgumentException 50331650 Unable to load private key
not a PEM certificate: Qor\Exception\InvalidArgumentException 50331649 Unable to load certificate
an empty file: Qor\Exception\RuntimeException 0 The file 'DIR/empty.pem' is empty
a file gone before build: Qor\Exception\RuntimeException 0 The path 'DIR/other.pem' doesn't exist or is not readable
relative name not in the working directory: Qor\Exception\InvalidArgumentException 0 The path 'cert.pem' doesn't exist or is not readable
relative name in the working directory: Qor\SSLOptions
outside open_basedir: Qor\Exception\InvalidArgumentException 0 The path 'DIR/cert.pem' doesn't exist or is not readable
bool(true)
array(0) {
}
Trying to clone an uncloneable object of class Qor\SSLOptions
