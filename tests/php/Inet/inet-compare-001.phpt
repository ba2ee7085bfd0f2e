--TEST--
Inet: order (IPv4 before IPv6, then bytes), equality and hash
--FILE--
<?php
$values = ['0.0.0.0', '1.2.3.4', '255.0.0.1', '::', '::1', '::ffff:1.2.3.4', 'ffff::'];
foreach ($values as $a) {
    $row = [];
    foreach ($values as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Inet($a), new Qor\Inet($b)) <=> 0);
    }
    echo str_pad($a, 16, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
// One address written two ways: equal, and hashed alike (over the address bytes).
$pairs = [['::1', '0:0:0:0:0:0:0:1'], ['ABCD::', 'abcd:0::0'], ['::ffff:1.2.3.4', '::ffff:102:304']];
foreach ($pairs as [$a, $b]) {
    var_dump(new Qor\Inet($a) == new Qor\Inet($b),
        Qor\Testing\valueHash(new Qor\Inet($a)) === Qor\Testing\valueHash(new Qor\Inet($b)));
}
var_dump(Qor\Testing\valueHash(new Qor\Inet('1.2.3.4')) === Qor\Testing\valueHash("\1\2\3\4"));
// The IPv4 address and its IPv4-mapped IPv6 form are different addresses.
var_dump(new Qor\Inet('1.2.3.4') == new Qor\Inet('::ffff:1.2.3.4'));
var_dump(Qor\Testing\compareValues(new Qor\Inet('::'), new Qor\Blob('')));
try {
    clone new Qor\Inet('::');
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
// Values are neither serializable nor open to new properties.
$value = new Qor\Inet('::');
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
0.0.0.0:  0 -1 -1 -1 -1 -1 -1
         1.2.3.4:  1  0 -1 -1 -1 -1 -1
       255.0.0.1:  1  1  0 -1 -1 -1 -1
              :::  1  1  1  0 -1 -1 -1
             ::1:  1  1  1  1  0 -1 -1
  ::ffff:1.2.3.4:  1  1  1  1  1  0 -1
          ffff:::  1  1  1  1  1  1  0
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(false)
int(1)
Trying to clone an uncloneable object of class Qor\Inet
Serialization of 'Qor\Inet' is not allowed
Cannot create dynamic property Qor\Inet::$extra
