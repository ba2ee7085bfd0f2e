--TEST--
Value: over generated values of every number class, values that compare equal hash alike
--FILE--
<?php
require __DIR__ . '/../common.inc';
use function Qor\Testing\{valueHash, compareValues};

mt_srand(17);
$bits = fn() => unpack('g', pack('V', mt_rand(0, 0xffffffff)))[1]; // any float bit pattern
$values = [];
foreach ([0, 1, -1, PHP_INT_MAX, PHP_INT_MIN, 4294967296, -4294967296] as $n) {
    $values[] = new Qor\Bigint($n);
    $values[] = new Qor\Varint($n);
    $values[] = new Qor\Decimal($n);
}
foreach ([-128, -1, 0, 1, 127] as $n) {
    $values[] = new Qor\Tinyint($n);
    $values[] = new Qor\Smallint($n);
}
foreach ([0.0, -0.0, NAN, -NAN, INF, -INF, 1.0, 0.1] as $x) {
    $values[] = new Qor\Float($x);
}
for ($i = 0; $i < 25; $i++) {
    $n = mt_rand(0, 1) ? mt_rand(PHP_INT_MIN, PHP_INT_MAX) : mt_rand(-100, 100);
    $values[] = new Qor\Bigint($n);
    $values[] = new Qor\Bigint($n); // an equal copy
    $values[] = new Qor\Smallint(mt_rand(-32768, 32767));
    $values[] = new Qor\Tinyint(mt_rand(-128, 127));
    $values[] = new Qor\Float($bits());
    $values[] = new Qor\Float(mt_rand(-4, 4) / 2);
    $big = (mt_rand(0, 1) ? '-' : '') . mt_rand(1, 9) . str_repeat((string) mt_rand(0, 9), mt_rand(0, 40));
    $values[] = new Qor\Varint($big);
    $values[] = new Qor\Varint((string) new Qor\Varint($big));
    // One decimal value written with several scales: 12.5, 12.50, 12.500 ...
    $unscaled = mt_rand(-1000, 1000);
    $scale = mt_rand(-3, 5);
    $zeros = mt_rand(1, 4);
    $values[] = new Qor\Decimal("{$unscaled}e" . -$scale);
    $values[] = new Qor\Decimal($unscaled . str_repeat('0', $zeros) . 'e' . -($scale + $zeros));
    $values[] = new Qor\Decimal(mt_rand(-100, 100) / 8);
}

$equal = 0;
$problems = [];
foreach ($values as $i => $a) {
    if (compareValues($a, $a) !== 0) {
        $problems[] = "$i not equal to itself";
    }
    foreach ($values as $j => $b) {
        $order = compareValues($a, $b);
        if ($order !== 0) {
            continue;
        }
        if ($i !== $j) {
            $equal++;
        }
        if (valueHash($a) !== valueHash($b)) {
            $problems[] = get_class($a) . " $a == $b, hashes differ";
        }
        if (get_class($a) !== get_class($b) || compareValues($b, $a) !== 0) {
            $problems[] = get_class($a) . " $a == " . get_class($b) . " $b";
        }
    }
}
echo count($values), " values, ", $equal > 100 ? 'enough' : 'too few', " equal pairs\n";
echo $problems ? implode("\n", $problems) : 'no problem', "\n";
?>
--EXPECT--
314 values, enough equal pairs
no problem
