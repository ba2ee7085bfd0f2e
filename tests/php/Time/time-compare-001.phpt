--TEST--
Time: order, equality and hash
--FILE--
<?php
$values = [0, 1, 3600000000000, 86399999999999];
foreach ($values as $a) {
    $row = [];
    foreach ($values as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Time($a), new Qor\Time($b)));
    }
    echo str_pad($a, 15, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
$a = new Qor\Time(3600000000000);
$b = new Qor\Time('3600000000000');
var_dump($a == $b, Qor\Testing\valueHash($a) === Qor\Testing\valueHash($b));
// The hash folds the 64 bits: low half xor high half.
var_dump(Qor\Testing\valueHash($a) === ((3600000000000 & 0xffffffff) ^ (3600000000000 >> 32)));
var_dump($a == new Qor\Timestamp(3600000000000), Qor\Testing\compareValues($a, new Qor\Date(0)));
try {
    clone $a;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
// Values are neither serializable nor open to new properties.
$value = $a;
try {
    serialize($value);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
try {
    $value->extra = 1;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
              0:  0 -1 -1 -1
              1:  1  0 -1 -1
  3600000000000:  1  1  0 -1
 86399999999999:  1  1  1  0
bool(true)
bool(true)
bool(true)
bool(false)
int(1)
Trying to clone an uncloneable object of class Qor\Time
Serialization of 'Qor\Time' is not allowed
Cannot create dynamic property Qor\Time::$extra
