--TEST--
Value: the one hash and order over PHP values: kinds first, then values
--FILE--
<?php
require __DIR__ . '/../common.inc';
use function Qor\Testing\{valueHash, compareValues};

$pairs = [
    'false vs true' => [false, true],
    'null vs false' => [null, false],
    'int 1 vs float 1.0' => [1, 1.0],
    'float 1.0 vs int 1' => [1.0, 1],
    '2^32+1 vs 1' => [4294967297, 1],
    '-1 vs 1' => [-1, 1],
    'ab vs abc' => ['ab', 'abc'],
    'b vs abc' => ['b', 'abc'],
    'same string' => ['x', 'x'],
    'string vs int' => ['1', 1],
    'NaN vs NaN' => [NAN, NAN],
    'NaN vs INF' => [NAN, INF],
    '-0.0 vs 0.0' => [-0.0, 0.0],
    'arrays' => [[1], [1]],
    'Bigint vs int' => [new Qor\Bigint(5), 5],
    'int vs Bigint' => [5, new Qor\Bigint(5)],
    'Bigint vs Bigint' => [new Qor\Bigint(5), new Qor\Bigint(5)],
    'Smallint vs Tinyint' => [new Qor\Smallint(5), new Qor\Tinyint(5)],
    'Tinyint vs Smallint' => [new Qor\Tinyint(5), new Qor\Smallint(5)],
    'objects without value handlers' => [new ArrayObject([]), new ArrayObject([])],
];
foreach ($pairs as $name => [$a, $b]) {
    printf("%-30s %2d  %08x %08x\n", $name, compareValues($a, $b), valueHash($a), valueHash($b));
}
printf("%d %d %d\n", valueHash('a') === 5381 * 33 + 97, valueHash("\xff") === 5381 * 33 - 1,
    valueHash(str_repeat("\x80", 20)) === array_reduce(range(1, 20), fn($h) => ($h * 33 - 128) & 0xffffffff, 5381));
printf("%08x %08x %08x\n", valueHash(new Qor\Bigint(-1)), valueHash(new Qor\Smallint(-1)), valueHash(new Qor\Varint(-5)) === valueHash(new Qor\Varint(5)));
?>
--EXPECT--
false vs true                  -1  00000001 00000001
null vs false                  -1  00000000 00000001
int 1 vs float 1.0             -1  00000001 3ff00000
float 1.0 vs int 1              1  3ff00000 00000001
2^32+1 vs 1                     1  00000001 00000001
-1 vs 1                        -1  ffffffff 00000001
ab vs abc                      -1  00597728 0b885c8b
b vs abc                        1  0002b607 0b885c8b
same string                     0  0002b61d 0002b61d
string vs int                   1  0002b5d6 00000001
NaN vs NaN                      0  7ff80000 7ff80000
NaN vs INF                      1  7ff80000 7ff00000
-0.0 vs 0.0                    -1  80000000 00000000
arrays                          1  00000000 00000000
Bigint vs int                   1  00000005 00000005
int vs Bigint                  -1  00000005 00000005
Bigint vs Bigint                0  00000005 00000005
Smallint vs Tinyint             1  00000214 00000214
Tinyint vs Smallint             1  00000214 00000214
objects without value handlers  0  1abbe71b 1abbe71b
1 1 1
00000000 0000020e 00000001
