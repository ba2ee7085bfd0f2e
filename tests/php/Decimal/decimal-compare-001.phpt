--TEST--
Decimal: decimals order by numeric value, whatever their scales, and equal values hash alike
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Decimal;

$pairs = [
    ['1.0', '1.00'], ['10', '0.5'], ['0.5', '10'], ['1e3', '1000.000'], ['-1.0', '-1'],
    ['0', '0.000'], ['0.0e-5', '-0.0'], ['1.5', '1.49999999999999999999'], ['-2', '-10'],
    ['1e-2000000000', '1'], ['1e2000000000', '-1e2000000000'], ['1e2000000000', '1e1999999999'],
    ['12345678901234567890e-10', '1234567890.1234567890'], ['100e-2', '1'], ['9.99', '10'],
];
foreach ($pairs as [$a, $b]) {
    $x = new Decimal($a);
    $y = new Decimal($b);
    $same = Qor\Testing\valueHash($x) === Qor\Testing\valueHash($y);
    echo "$a vs $b: ", Qor\Testing\compareValues($x, $y), ' ', $x <=> $y, ' ', (int) ($x == $y),
        $same ? ' same hash' : '', "\n";
}
var_dump(new Decimal(1) == new Qor\Varint(1), Qor\Testing\compareValues(new Decimal(1), new Qor\Bigint(1)));
?>
--EXPECT--
1.0 vs 1.00: 0 0 1 same hash
10 vs 0.5: 1 1 0
0.5 vs 10: -1 -1 0
1e3 vs 1000.000: 0 0 1 same hash
-1.0 vs -1: 0 0 1 same hash
0 vs 0.000: 0 0 1 same hash
0.0e-5 vs -0.0: 0 0 1 same hash
1.5 vs 1.49999999999999999999: 1 1 0
-2 vs -10: 1 1 0
1e-2000000000 vs 1: -1 -1 0
1e2000000000 vs -1e2000000000: 1 1 0 same hash
1e2000000000 vs 1e1999999999: 1 1 0
12345678901234567890e-10 vs 1234567890.1234567890: 0 0 1 same hash
100e-2 vs 1: 0 0 1 same hash
9.99 vs 10: -1 -1 0
bool(false)
int(1)
