--TEST--
Bigint: arithmetic wraps around in 64 bits, division truncates, and the refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Bigint;

$b = fn($v) => new Bigint($v);
$max = Bigint::max();
$min = Bigint::min();
$rows = [
    'max + 1' => fn() => $max->add($b(1)),
    'min - 1' => fn() => $min->sub($b(1)),
    'max * 2' => fn() => $max->mul($b(2)),
    'min * -1' => fn() => $min->mul($b(-1)),
    '-7 / 2' => fn() => $b(-7)->div($b(2)),
    '7 / -2' => fn() => $b(7)->div($b(-2)),
    '-7 % 2' => fn() => $b(-7)->mod($b(2)),
    '7 % -2' => fn() => $b(7)->mod($b(-2)),
    'min / -1' => fn() => $min->div($b(-1)),
    'min % -1' => fn() => $min->mod($b(-1)),
    'min / 1' => fn() => $min->div($b(1)),
    '5 / 0' => fn() => $b(5)->div($b(0)),
    '5 % 0' => fn() => $b(5)->mod($b(0)),
    'abs -5' => fn() => $b(-5)->abs(),
    'abs min' => fn() => $min->abs(),
    'neg 5' => fn() => $b(5)->neg(),
    'neg min' => fn() => $min->neg(),
    'sqrt 17' => fn() => $b(17)->sqrt(),
    'sqrt max' => fn() => $max->sqrt(),
    'sqrt -1' => fn() => $b(-1)->sqrt(),
    'add int' => fn() => $b(1)->add(1),
    'add Varint' => fn() => $b(1)->add(new Qor\Varint(1)),
    'mod string' => fn() => $b(1)->mod('1'),
];
foreach ($rows as $name => $f) {
    $r = qor_try($f);
    echo str_pad($name, 11), ' ', $r instanceof Bigint ? $r->value() : $r, "\n";
}

// The operands stay as they were.
$x = $b(10);
$y = $b(3);
$x->add($y);
$x->neg();
echo $x, ' ', $y, "\n";
echo qor_try(fn() => $x->add()), "\n";
?>
--EXPECT--
max + 1     -9223372036854775808
min - 1     9223372036854775807
max * 2     -2
min * -1    -9223372036854775808
-7 / 2      -3
7 / -2      -3
-7 % 2      -1
7 % -2      1
min / -1    -9223372036854775808
min % -1    0
min / 1     -9223372036854775808
5 / 0       Qor\Exception\DivideByZeroException: Cannot divide by zero
5 % 0       Qor\Exception\DivideByZeroException: Cannot modulo by zero
abs -5      5
abs min     Qor\Exception\RangeException: Value doesn't exist
neg 5       -5
neg min     -9223372036854775808
sqrt 17     4
sqrt max    3037000499
sqrt -1     Qor\Exception\RangeException: Cannot take a square root of a negative number
add int     Qor\Exception\InvalidArgumentException: num must be a Qor\Bigint, 1 given
add Varint  Qor\Exception\InvalidArgumentException: num must be a Qor\Bigint, an instance of Qor\Varint given
mod string  Qor\Exception\InvalidArgumentException: num must be a Qor\Bigint, '1' given
10 3
ArgumentCountError: Qor\Bigint::add() expects exactly 1 argument, 0 given
