--TEST--
Uuid: order (time_and_version, then clock_seq_and_node, unsigned), equality and hash
--FILE--
<?php
// CassUuid's time_and_version is bytes 6, 7, 4, 5, 0, 1, 2, 3 of the text; clock_seq_and_node
// bytes 8 to 15.
$values = [
    '00000000-0000-0000-0000-000000000000',
    '00000000-0000-0000-0000-000000000001',
    'ffffffff-0000-0000-0000-000000000000', // low bits of time_and_version
    '00000000-0001-0000-0000-000000000000',
    '00000000-0000-0001-0000-000000000000',
    '00000000-0000-8000-0000-000000000000', // top bit: unsigned, so it sorts last
    '00000000-0000-8000-8000-000000000000',
];
foreach ($values as $a) {
    $row = [];
    foreach ($values as $b) {
        $row[] = sprintf('%2d', Qor\Testing\compareValues(new Qor\Uuid($a), new Qor\Uuid($b)));
    }
    echo $a, ': ', implode(' ', $row), "\n";
}
$a = new Qor\Uuid('550e8400-e29b-41d4-a716-446655440000');
$b = new Qor\Uuid('550E8400-E29B-41D4-A716-446655440000');
var_dump($a == $b, Qor\Testing\valueHash($a) === Qor\Testing\valueHash($b));
// h1 ^ ((h1 << 6) + (h1 >> 2) + 0x9e3779b9 + h2), h1 and h2 the folds of the two halves.
$h1 = 0x41d4e29b ^ 0x550e8400;
$h2 = 0xa7164466 ^ 0x55440000;
var_dump(Qor\Testing\valueHash($a) === ($h1 ^ ((($h1 << 6) + ($h1 >> 2) + 0x9e3779b9 + $h2) & 0xffffffff)));
// A Uuid and a Timeuuid of one value are never equal.
$text = (string)new Qor\Timeuuid(0);
var_dump(new Qor\Uuid($text) == new Qor\Timeuuid(0), (string)new Qor\Uuid($text) === $text);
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
00000000-0000-0000-0000-000000000000:  0 -1 -1 -1 -1 -1 -1
00000000-0000-0000-0000-000000000001:  1  0 -1 -1 -1 -1 -1
ffffffff-0000-0000-0000-000000000000:  1  1  0 -1 -1 -1 -1
00000000-0001-0000-0000-000000000000:  1  1  1  0 -1 -1 -1
00000000-0000-0001-0000-000000000000:  1  1  1  1  0 -1 -1
00000000-0000-8000-0000-000000000000:  1  1  1  1  1  0 -1
00000000-0000-8000-8000-000000000000:  1  1  1  1  1  1  0
bool(true)
bool(true)
bool(true)
bool(false)
bool(true)
Trying to clone an uncloneable object of class Qor\Uuid
Serialization of 'Qor\Uuid' is not allowed
Cannot create dynamic property Qor\Uuid::$extra
