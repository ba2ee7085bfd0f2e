--TEST--
Float: single-precision arithmetic, zero divisors, signs, square roots and toInt
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Float as QFloat;

$f = fn($v) => new QFloat($v);
$rows = [
    '0.1 + 0.2' => fn() => $f(0.1)->add($f(0.2)),
    'max + max' => fn() => QFloat::max()->add(QFloat::max()),
    '1 - 0.9' => fn() => $f(1)->sub($f(0.9)),
    '3 * 0.1' => fn() => $f(3)->mul($f(0.1)),
    '1 / 3' => fn() => $f(1)->div($f(3)),
    '1 / 0.0' => fn() => $f(1)->div($f(0.0)),
    '1 / -0.0' => fn() => $f(1)->div($f(-0.0)),
    '1 / NaN' => fn() => $f(1)->div($f(NAN)),
    '5.5 % 2' => fn() => $f(5.5)->mod($f(2)),
    '-5.5 % 2' => fn() => $f(-5.5)->mod($f(2)),
    '1 % 0.0' => fn() => $f(1)->mod($f(0.0)),
    '1 % -0.0' => fn() => $f(1)->mod($f(-0.0)),
    'abs -2' => fn() => $f(-2)->abs(),
    'abs -0.0' => fn() => $f(-0.0)->abs(),
    'neg 0.0' => fn() => $f(0.0)->neg(),
    'neg NaN' => fn() => $f(NAN)->neg(),
    'sqrt 2' => fn() => $f(2)->sqrt(),
    'sqrt -0.0' => fn() => $f(-0.0)->sqrt(),
    'sqrt NaN' => fn() => $f(NAN)->sqrt(),
    'sqrt -1' => fn() => $f(-1)->sqrt(),
    'add 1.5' => fn() => $f(1)->add(1.5),
    'div Decimal' => fn() => $f(1)->div(new Qor\Decimal(1)),
];
foreach ($rows as $name => $fn) {
    $r = qor_try($fn);
    echo str_pad($name, 11), ' ', $r instanceof QFloat ? var_export($r->value(), true) : $r, "\n";
}
// Truncation toward zero within 32 bits; NaN, the infinities and anything else out of range are
// refused.
foreach ([1.5, -1.9, 2147483520.0, -2147483648.0, 1e10, -3e9, INF, NAN] as $v) {
    echo var_export($v, true), ': ', var_export(qor_try(fn() => $f($v)->toInt()), true), "\n";
}
var_dump($f(0.1)->toDouble(), (float) $f(0.5), (int) $f(7.9), (bool) $f(0.0));
?>
--EXPECT--
0.1 + 0.2   0.30000001192092896
max + max   INF
1 - 0.9     0.10000002384185791
3 * 0.1     0.30000001192092896
1 / 3       0.3333333432674408
1 / 0.0     Qor\Exception\DivideByZeroException: Cannot divide by zero
1 / -0.0    Qor\Exception\DivideByZeroException: Cannot divide by zero
1 / NaN     NAN
5.5 % 2     1.5
-5.5 % 2    -1.5
1 % 0.0     Qor\Exception\DivideByZeroException: Cannot divide by zero
1 % -0.0    Qor\Exception\DivideByZeroException: Cannot divide by zero
abs -2      2.0
abs -0.0    0.0
neg 0.0     -0.0
neg NaN     NAN
sqrt 2      1.4142135381698608
sqrt -0.0   -0.0
sqrt NaN    NAN
sqrt -1     Qor\Exception\RangeException: Cannot take a square root of a negative number
add 1.5     Qor\Exception\InvalidArgumentException: num must be an instance of Qor\Float, 1.5 given
div Decimal Qor\Exception\InvalidArgumentException: num must be an instance of Qor\Float, an instance of Qor\Decimal given
1.5: 1
-1.9: -1
2147483520.0: 2147483520
-2147483648.0: -2147483648
10000000000.0: 'Qor\\Exception\\RangeException: Value is too big'
-3000000000.0: 'Qor\\Exception\\RangeException: Value is too small'
INF: 'Qor\\Exception\\RangeException: Value of NaN or +/- infinity is not supported'
NAN: 'Qor\\Exception\\RangeException: Value of NaN or +/- infinity is not supported'
float(0.10000000149011612)
float(0.5)
int(7)
bool(true)
