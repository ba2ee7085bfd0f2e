--TEST--
Varint: exact arithmetic, floor division, non-negative remainders, square roots and conversions
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Varint;

$v = fn($x) => new Varint($x);
$big = $v('1267650600228229401496703205376'); // 2^100
$rows = [
    'max + 1' => fn() => $v(PHP_INT_MAX)->add($v(1)),
    'min - 1' => fn() => $v(PHP_INT_MIN)->sub($v(1)),
    '2^100 * 2^100' => fn() => $big->mul($big),
    '-7 / 2' => fn() => $v(-7)->div($v(2)),
    '7 / -2' => fn() => $v(7)->div($v(-2)),
    '-7 % 2' => fn() => $v(-7)->mod($v(2)),
    '7 % -2' => fn() => $v(7)->mod($v(-2)),
    '1 / 0' => fn() => $v(1)->div($v(0)),
    '1 % 0' => fn() => $v(1)->mod($v(0)),
    'abs -5' => fn() => $v(-5)->abs(),
    'neg 5' => fn() => $v(5)->neg(),
    'sqrt 17' => fn() => $v(17)->sqrt(),
    'sqrt 2^100' => fn() => $big->sqrt(),
    'sqrt -1' => fn() => $v(-1)->sqrt(),
    'add int' => fn() => $v(1)->add(1),
];
foreach ($rows as $name => $f) {
    $r = qor_try($f);
    echo str_pad($name, 13), ' ', $r instanceof Varint ? $r : $r, "\n";
}
foreach (['2147483647', '-2147483648', '2147483648', '-2147483649', '1267650600228229401496703205376'] as $t) {
    $x = $v($t);
    echo $t, ': ', var_export(qor_try(fn() => $x->toInt()), true), ' ', var_export(qor_try(fn() => $x->toDouble()), true), "\n";
}
$huge = $v('1' . str_repeat('0', 400));
echo qor_try(fn() => $huge->toDouble()), ' | ', qor_try(fn() => $huge->neg()->toDouble()), "\n";
var_dump((string) $v(-3), (int) $v(-3), (float) $v(-3), (bool) $v(0), $v(1)->type() === Qor\Type::varint());
var_dump($v('12'));
echo qor_try(fn() => clone $big), "\n";
?>
--EXPECTF--
max + 1       9223372036854775808
min - 1       -9223372036854775809
2^100 * 2^100 1606938044258990275541962092341162602522202993782792835301376
-7 / 2        -4
7 / -2        -4
-7 % 2        1
7 % -2        1
1 / 0         Qor\Exception\DivideByZeroException: Cannot divide by zero
1 % 0         Qor\Exception\DivideByZeroException: Cannot modulo by zero
abs -5        5
neg 5         -5
sqrt 17       4
sqrt 2^100    1125899906842624
sqrt -1       Qor\Exception\RangeException: Cannot take a square root of a negative number
add int       Qor\Exception\InvalidArgumentException: num must be an instance of Qor\Varint, 1 given
2147483647: 2147483647 2147483647.0
-2147483648: -2147483648 -2147483648.0
2147483648: 'Qor\\Exception\\RangeException: Value is too big' 2147483648.0
-2147483649: 'Qor\\Exception\\RangeException: Value is too small' -2147483649.0
1267650600228229401496703205376: 'Qor\\Exception\\RangeException: Value is too big' 1.2676506002282294E+30
Qor\Exception\RangeException: Value is too big | Qor\Exception\RangeException: Value is too small
string(2) "-3"
int(-3)
float(-3)
bool(true)
bool(true)
object(Qor\Varint)#%d (2) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(6) "varint"
  }
  ["value"]=>
  string(2) "12"
}
Error: Trying to clone an uncloneable object of class Qor\Varint
