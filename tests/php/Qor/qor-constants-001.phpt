--TEST--
Qor: the constants, and the factories hand out new builders
--FILE--
<?php
$class = new ReflectionClass('Qor');
$constants = $class->getConstants();
echo count($constants), "\n";
foreach (['CONSISTENCY_ANY', 'CONSISTENCY_SERIAL', 'CONSISTENCY_LOCAL_ONE', 'VERIFY_PEER_IDENTITY',
          'BATCH_COUNTER', 'LOG_TRACE', 'TYPE_INET', 'VERSION', 'CPP_DRIVER_VERSION',
          'CPP_DRIVER_QOR_VERSION'] as $name) {
    echo $name, ' = ', var_export($constants[$name], true), "\n";
}
// Declaration order: the integers first, then the type names and versions.
echo implode(',', array_slice(array_keys($constants), 0, 3)), ' ... ', array_key_last($constants), "\n";
var_dump(Qor::VERIFY_PEER_CERT | Qor::VERIFY_PEER_IDENTITY);

$a = Qor::cluster();
$b = Qor::cluster();
var_dump($a instanceof Qor\Cluster\Builder, $a !== $b, Qor::ssl() instanceof Qor\SSLOptions\Builder);
var_dump($class->isFinal(), $class->isAbstract(), (array) new Qor());
var_dump(Qor::graphOptions() instanceof Qor\Graph\Options\Builder, Qor::graphOptions() !== Qor::graphOptions());
?>
--EXPECT--
45
CONSISTENCY_ANY = 0
CONSISTENCY_SERIAL = 8
CONSISTENCY_LOCAL_ONE = 10
VERIFY_PEER_IDENTITY = 2
BATCH_COUNTER = 2
LOG_TRACE = 6
TYPE_INET = 'inet'
VERSION = '1.0.0'
CPP_DRIVER_VERSION = '2.5.0'
CPP_DRIVER_QOR_VERSION = '1.1.0'
CONSISTENCY_ANY,CONSISTENCY_ONE,CONSISTENCY_TWO ... CPP_DRIVER_QOR_VERSION
int(3)
bool(true)
bool(true)
bool(true)
bool(false)
bool(false)
array(0) {
}
bool(true)
bool(true)
