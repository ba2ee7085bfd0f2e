--TEST--
Timestamp: order, equality and hash
--FILE--
<?php
$values = [[PHP_INT_MIN >> 10], [-1, -500000], [0], [0, 1000], [4102444800]];
foreach ($values as $a) {
    $row = [];
    foreach ($values as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Timestamp(...$a), new Qor\Timestamp(...$b)));
    }
    echo str_pad((string)new Qor\Timestamp(...$a), 20, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
$a = new Qor\Timestamp(1, 500000);
$b = new Qor\Timestamp(1, 500999);
var_dump($a == $b, Qor\Testing\valueHash($a) === Qor\Testing\valueHash($b), Qor\Testing\valueHash($a));
// -1 ms: the low and the high half are all ones, so the fold is 0.
var_dump(Qor\Testing\valueHash(new Qor\Timestamp(0, -1000)));
var_dump($a == new Qor\Date(0), Qor\Testing\compareValues(new Qor\Timestamp(0), new Qor\Time(0)));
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
-9007199254740992000:  0 -1 -1 -1 -1
               -1500:  1  0 -1 -1 -1
                   0:  1  1  0 -1 -1
                   1:  1  1  1  0 -1
       4102444800000:  1  1  1  1  0
bool(true)
bool(true)
int(1500)
int(0)
bool(false)
int(1)
Trying to clone an uncloneable object of class Qor\Timestamp
Serialization of 'Qor\Timestamp' is not allowed
Cannot create dynamic property Qor\Timestamp::$extra
