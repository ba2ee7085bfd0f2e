--TEST--
Blob: order (shorter first, then bytes), equality and hash
--FILE--
<?php
$values = ['', "\0", 'a', 'b', "\xff", 'ab', 'abc', "ab\0"];
foreach ($values as $a) {
    $row = [];
    foreach ($values as $b) {
        $order = Qor\Testing\compareValues(new Qor\Blob($a), new Qor\Blob($b));
        $row[] = sprintf('%2d', $order <=> 0);
    }
    echo str_pad(bin2hex($a), 8, ' ', STR_PAD_LEFT), ': ', implode(' ', $row), "\n";
}
// Equal bytes hash alike, and as the PHP string of those bytes does.
foreach (['', 'a', "\xff", "ab\0c"] as $bytes) {
    $hash = Qor\Testing\valueHash(new Qor\Blob($bytes));
    var_dump($hash === Qor\Testing\valueHash(new Qor\Blob($bytes)), $hash === Qor\Testing\valueHash($bytes));
}
var_dump(Qor\Testing\valueHash(new Qor\Blob('a')) === 5381 * 33 + 97,
    Qor\Testing\valueHash(new Qor\Blob("\xff")) === 5381 * 33 - 1);
var_dump(new Qor\Blob('') == new Qor\Blob(''), new Qor\Blob('a') == new Qor\Blob("a\0"),
    new Qor\Blob('ab') < new Qor\Blob('abc'));
var_dump(Qor\Testing\compareValues(new Qor\Blob(''), new Qor\Inet('0.0.0.0')));
try {
    clone new Qor\Blob('x');
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
// Values are neither serializable nor open to new properties.
$value = new Qor\Blob('x');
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
:  0 -1 -1 -1 -1 -1 -1 -1
      00:  1  0 -1 -1 -1 -1 -1 -1
      61:  1  1  0 -1 -1 -1 -1 -1
      62:  1  1  1  0 -1 -1 -1 -1
      ff:  1  1  1  1  0 -1 -1 -1
    6162:  1  1  1  1  1  0 -1 -1
  616263:  1  1  1  1  1  1  0  1
  616200:  1  1  1  1  1  1 -1  0
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(false)
bool(true)
int(1)
Trying to clone an uncloneable object of class Qor\Blob
Serialization of 'Qor\Blob' is not allowed
Cannot create dynamic property Qor\Blob::$extra
