--TEST--
Float: order and hash agree; NaN equals NaN after +infinity, -0.0 before 0.0
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Float as QFloat;

$f = fn($v) => new QFloat($v);
$pairs = [
    [1.5, 1.5], [1.5, 2.5], [NAN, NAN], [NAN, INF], [INF, NAN], [-0.0, 0.0], [0.0, -0.0],
    [-INF, -1e30], [0.1, 0.1000000001],
];
foreach ($pairs as [$a, $b]) {
    echo var_export($a, true), ' vs ', var_export($b, true), ': ',
        Qor\Testing\compareValues($f($a), $f($b)), ' ', (int) ($f($a) == $f($b)), ' ',
        $f($a) <=> $f($b), "\n";
}
printf("%08x %08x %08x %08x\n", Qor\Testing\valueHash($f(-0.0)), Qor\Testing\valueHash($f(0.0)),
    Qor\Testing\valueHash($f(NAN)), Qor\Testing\valueHash($f(-NAN)));
// Another class of the same number is never equal.
var_dump($f(1) == new Qor\Decimal(1), Qor\Testing\compareValues($f(1), new Qor\Varint(1)));
?>
--EXPECT--
1.5 vs 1.5: 0 1 0
1.5 vs 2.5: -1 0 -1
NAN vs NAN: 0 1 0
NAN vs INF: 1 0 1
INF vs NAN: -1 0 -1
-0.0 vs 0.0: -1 0 -1
0.0 vs -0.0: 1 0 1
-INF vs -1.0E+30: -1 0 -1
0.1 vs 0.1000000001: 0 1 0
80000000 00000000 7fc00000 7fc00000
bool(false)
int(1)
