--TEST--
Date: order, equality and hash
--FILE--
<?php
$days = [-2208988800, -86400, -1, 0, 86399, 86400, 4102444800];
foreach ($days as $a) {
    $row = [];
    foreach ($days as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Date($a), new Qor\Date($b)));
    }
    echo str_pad($a, 12, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
// The same day compares 0 and hashes alike, also from different seconds of it.
$a = new Qor\Date(0);
$b = new Qor\Date(86399);
var_dump($a == $b, $a < new Qor\Date(86400), $a > new Qor\Date(-1));
var_dump(Qor\Testing\valueHash($a) === Qor\Testing\valueHash($b));
// The hash is the day number plus 527.
var_dump(Qor\Testing\valueHash($a), Qor\Testing\valueHash(new Qor\Date(-1)));
// Other classes are never equal.
var_dump($a == new Qor\Timestamp(0), Qor\Testing\compareValues($a, new Qor\Timestamp(0)));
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
 -2208988800:  0 -1 -1 -1 -1 -1 -1
      -86400:  1  0  0 -1 -1 -1 -1
          -1:  1  0  0 -1 -1 -1 -1
           0:  1  1  1  0  0 -1 -1
       86399:  1  1  1  0  0 -1 -1
       86400:  1  1  1  1  1  0 -1
  4102444800:  1  1  1  1  1  1  0
bool(true)
bool(true)
bool(true)
bool(true)
int(2147484175)
int(2147484174)
bool(false)
int(1)
Trying to clone an uncloneable object of class Qor\Date
Serialization of 'Qor\Date' is not allowed
Cannot create dynamic property Qor\Date::$extra
