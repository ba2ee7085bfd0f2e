--TEST--
Decimal: the text form, plain or with an exponent, and the properties
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Decimal;

$rows = [
    [1234, 0], [1234, 2], [1234, 4], [1234, 6], [1, 7], [1234, -3], [-5, 1], [-15, -1], [99, 1],
    [75, 2], [0, 2], [0, -2], [5, 3], [9, 1], [123, -2], [5, 10], [1, 2147483647], [1, -2147483648],
];
foreach ($rows as [$unscaled, $scale]) {
    // A leading 0 without a point would read as octal.
    $d = new Decimal($unscaled === 0 ? '0.0e' . (1 - $scale) : "{$unscaled}e" . (-$scale));
    printf("(%s, %d) %s\n", $d->value(), $d->scale(), $d);
}
$d = new Decimal('-1.50');
var_dump((string) $d, $d->type() === Qor\Type::decimal());
var_dump($d);
echo qor_try(fn() => clone $d), "\n";
?>
--EXPECTF--
(1234, 0) 1234
(1234, 2) 12.34
(1234, 4) 0.1234
(1234, 6) 0.001234
(1, 7) 1.E-7
(1234, -3) 1.234E+6
(-5, 1) -0.5
(-15, -1) -1.5E+2
(99, 1) 9.9
(75, 2) 0.75
(0, 2) 0.00
(0, -2) 0.E+2
(5, 3) 0.005
(9, 1) 0.9
(123, -2) 1.23E+4
(5, 10) 5.E-10
(1, 2147483647) 1.E-2147483647
(1, -2147483648) 1.E+2147483648
string(5) "-1.50"
bool(true)
object(Qor\Decimal)#%d (3) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(7) "decimal"
  }
  ["value"]=>
  string(4) "-150"
  ["scale"]=>
  int(2)
}
Error: Trying to clone an uncloneable object of class Qor\Decimal
