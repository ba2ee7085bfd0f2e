--TEST--
Float: the text form follows the engine's precision, -1 included, with the engine's NAN, INF and -INF
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Float as QFloat;

$values = [1.5, 0.1, -2.0, 1e10, 1e-10, 3.4028235e38, 16777216.0, -0.0, INF, -INF, NAN];
foreach ([14, 17, 0, -1] as $precision) {
    ini_set('precision', $precision);
    echo "precision $precision:";
    foreach ($values as $v) {
        echo ' ', new QFloat($v);
    }
    echo "\n";
}
ini_set('precision', 14);
$v = new QFloat(2.25);
var_dump($v);
?>
--EXPECTF--
precision 14: 1.50000000000000 0.10000000149012 -2.00000000000000 10000000000.00000000000000 0.00000000010000 340282346638528859811704183484516925440.00000000000000 16777216.00000000000000 0.00000000000000 INF -INF NAN
precision 17: 1.50000000000000000 0.10000000149011612 -2.00000000000000000 10000000000.00000000000000000 0.00000000010000000 340282346638528859811704183484516925440.00000000000000000 16777216.00000000000000000 0.00000000000000000 INF -INF NAN
precision 0: 2 0 -2 10000000000 0 340282346638528859811704183484516925440 16777216 0 INF -INF NAN
precision -1: 1.5 0.1 -2 10000000000 0.0000000001 340282350000000000000000000000000000000 16777216 -0 INF -INF NAN
object(Qor\Float)#%d (2) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(5) "float"
  }
  ["value"]=>
  string(16) "2.25000000000000"
}
