--TEST--
Timeuuid: order, equality and hash
--FILE--
<?php
// UUIDs made for a given time share the generator's clock sequence and node, so they order by
// their time field (time_and_version), although its low bits come first in the text.
$times = [0, 1, 1000, 4294967295, 4294967296, 1483228800123];
foreach ($times as $a) {
    $row = [];
    foreach ($times as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Timeuuid($a), new Qor\Timeuuid($b)));
    }
    echo str_pad($a, 14, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
$a = new Qor\Timeuuid(1000);
$b = new Qor\Timeuuid(1000);
var_dump($a == $b, Qor\Testing\valueHash($a) === Qor\Testing\valueHash($b));
var_dump($a == new Qor\Uuid((string)$a), Qor\Testing\compareValues($a, new Qor\Uuid((string)$a)));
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
0:  0 -1 -1 -1 -1 -1
             1:  1  0 -1 -1 -1 -1
          1000:  1  1  0 -1 -1 -1
    4294967295:  1  1  1  0 -1 -1
    4294967296:  1  1  1  1  0 -1
 1483228800123:  1  1  1  1  1  0
bool(true)
bool(true)
bool(false)
int(1)
Trying to clone an uncloneable object of class Qor\Timeuuid
Serialization of 'Qor\Timeuuid' is not allowed
Cannot create dynamic property Qor\Timeuuid::$extra
