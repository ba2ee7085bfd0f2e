--TEST--
Tinyint: arithmetic on the exact values, refusing results outside -128 to 127
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Tinyint;

$s = fn($v) => new Tinyint($v);
$max = Tinyint::max();
$min = Tinyint::min();
$rows = [
    'max + 1' => fn() => $max->add($s(1)),
    'max + 0' => fn() => $max->add($s(0)),
    'half + half' => fn() => $s(64)->add($s(64)),
    'half + half-1' => fn() => $s(64)->add($s(63)),
    'min - 1' => fn() => $min->sub($s(1)),
    '0 - min' => fn() => $s(0)->sub($min),
    'min * -1' => fn() => $min->mul($s(-1)),
    'max * -1' => fn() => $max->mul($s(-1)),
    'min * min' => fn() => $min->mul($min),
    '7 / 2' => fn() => $s(7)->div($s(2)),
    '-7 / 2' => fn() => $s(-7)->div($s(2)),
    'min / -1' => fn() => $min->div($s(-1)),
    'min % -1' => fn() => $min->mod($s(-1)),
    '-7 % 2' => fn() => $s(-7)->mod($s(2)),
    '1 / 0' => fn() => $s(1)->div($s(0)),
    '1 % 0' => fn() => $s(1)->mod($s(0)),
    'abs min' => fn() => $min->abs(),
    'abs -5' => fn() => $s(-5)->abs(),
    'neg min' => fn() => $min->neg(),
    'neg max' => fn() => $max->neg(),
    'sqrt 10' => fn() => $s(10)->sqrt(),
    'sqrt max' => fn() => $max->sqrt(),
    'sqrt -5' => fn() => $s(-5)->sqrt(),
    'add int' => fn() => $s(1)->add(1),
    'sub Bigint' => fn() => $s(1)->sub(new Qor\Bigint(1)),
    'mul null' => fn() => $s(1)->mul(null),
    'div string' => fn() => $s(1)->div('1'),
    'mod float' => fn() => $s(1)->mod(1.5),
];
foreach ($rows as $name => $f) {
    $r = qor_try($f);
    echo str_pad($name, 13), ' ', $r instanceof Tinyint ? $r->value() : $r, "\n";
}
?>
--EXPECT--
max + 1       Qor\Exception\RangeException: Sum is out of range
max + 0       127
half + half   Qor\Exception\RangeException: Sum is out of range
half + half-1 127
min - 1       Qor\Exception\RangeException: Difference is out of range
0 - min       Qor\Exception\RangeException: Difference is out of range
min * -1      Qor\Exception\RangeException: Product is out of range
max * -1      -127
min * min     Qor\Exception\RangeException: Product is out of range
7 / 2         3
-7 / 2        -3
min / -1      Qor\Exception\RangeException: Quotient is out of range
min % -1      0
-7 % 2        -1
1 / 0         Qor\Exception\DivideByZeroException: Cannot divide by zero
1 % 0         Qor\Exception\DivideByZeroException: Cannot modulo by zero
abs min       Qor\Exception\RangeException: Value doesn't exist
abs -5        5
neg min       Qor\Exception\RangeException: Value doesn't exist
neg max       -127
sqrt 10       3
sqrt max      11
sqrt -5       Qor\Exception\RangeException: Cannot take a square root of a negative number
add int       Qor\Exception\InvalidArgumentException: addend must be a Qor\Tinyint, 1 given
sub Bigint    Qor\Exception\InvalidArgumentException: difference must be a Qor\Tinyint, an instance of Qor\Bigint given
mul null      Qor\Exception\InvalidArgumentException: multiplier must be a Qor\Tinyint,  given
div string    Qor\Exception\InvalidArgumentException: divisor must be a Qor\Tinyint, '1' given
mod float     Qor\Exception\InvalidArgumentException: divisor must be a Qor\Tinyint, 1.5 given
