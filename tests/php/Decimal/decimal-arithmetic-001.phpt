--TEST--
Decimal: exact sums, differences and products, scales too far apart to align, what is not implemented, and the refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Decimal;

$d = fn($v) => new Decimal($v);
$a = $d('1.50');
$b = $d('0.025');
$rows = [
    '1.50 + 0.025' => fn() => $a->add($b),
    '0.025 + 1.50' => fn() => $b->add($a),
    '1.50 - 0.025' => fn() => $a->sub($b),
    '1.50 * 0.025' => fn() => $a->mul($b),
    '1e3 + 1.5' => fn() => $d('1e3')->add($d('1.5')),
    '-1.5 * -2' => fn() => $d('-1.5')->mul($d(-2)),
    'abs -1.50' => fn() => $d('-1.50')->abs(),
    'neg 1.50' => fn() => $a->neg(),
    'neg 0' => fn() => $d(0)->neg(),
    'scale past 32 bits' => fn() => $d('1e-2147483647')->mul($d('1e-10')),
    'scale at 32 bits' => fn() => $d('1e-2147483640')->mul($d('1e-7')),
    'scales far apart' => fn() => $d('1e-2000000000')->add($d(1)),
    'far apart, sub' => fn() => $d(1)->sub($d('1e-2000000000')),
    'zero + tiny' => fn() => $d(0)->add($d('1e-2000000000')),
    'zero - tiny' => fn() => $d(0)->sub($d('1e-2000000000')),
    'tiny - zero' => fn() => $d('1e-2000000000')->sub($d(0)),
    'div' => fn() => $a->div($b),
    'div no argument' => fn() => $a->div(),
    'mod' => fn() => $a->mod(1),
    'sqrt' => fn() => $a->sqrt(),
    'add int' => fn() => $a->add(1),
    'mul Varint' => fn() => $a->mul(new Qor\Varint(1)),
];
foreach ($rows as $name => $f) {
    $r = qor_try($f);
    echo str_pad($name, 18), ' ', $r instanceof Decimal ? "$r ({$r->value()}, {$r->scale()})" : $r, "\n";
}
echo $a, ' ', $b, "\n";
?>
--EXPECT--
1.50 + 0.025       1.525 (1525, 3)
0.025 + 1.50       1.525 (1525, 3)
1.50 - 0.025       1.475 (1475, 3)
1.50 * 0.025       0.03750 (3750, 5)
1e3 + 1.5          1001.5 (10015, 1)
-1.5 * -2          3.0 (30, 1)
abs -1.50          1.50 (150, 2)
neg 1.50           -1.50 (-150, 2)
neg 0              0 (0, 0)
scale past 32 bits Qor\Exception\RangeException: Product is out of range
scale at 32 bits   1.E-2147483647 (1, 2147483647)
scales far apart   Qor\Exception\RangeException: Decimal scales are too far apart
far apart, sub     Qor\Exception\RangeException: Decimal scales are too far apart
zero + tiny        1.E-2000000000 (1, 2000000000)
zero - tiny        -1.E-2000000000 (-1, 2000000000)
tiny - zero        1.E-2000000000 (1, 2000000000)
div                Qor\Exception\RuntimeException: Not implemented
div no argument    Qor\Exception\RuntimeException: Not implemented
mod                Qor\Exception\RuntimeException: Not implemented
sqrt               Qor\Exception\RuntimeException: Not implemented
add int            Qor\Exception\InvalidArgumentException: num must be a Qor\Decimal, 1 given
mul Varint         Qor\Exception\InvalidArgumentException: num must be a Qor\Decimal, an instance of Qor\Varint given
1.50 0.025
