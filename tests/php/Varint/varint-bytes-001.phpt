--TEST--
Varint: big-endian two's complement bytes, shortest for negatives, a leading 00 for positives
--FILE--
<?php
require __DIR__ . '/../common.inc';

foreach (['0', '1', '127', '128', '255', '256', '-1', '-128', '-129', '-255', '-256', '-384',
          '-32768', '-32769', '32767', '18446744073709551615', '-9223372036854775808'] as $t) {
    $bytes = Qor\Testing\varintToBytes($t);
    $back = Qor\Testing\varintFromBytes($bytes);
    echo str_pad($t, 21), ' ', bin2hex($bytes), $back === $t ? '' : " (reads back as $back)", "\n";
}
foreach (['', "\xff\xff", "\x00\x80", "\x80", "\xff\x7f", "\x00\x00\x01"] as $bytes) {
    echo '[', bin2hex($bytes), '] ', Qor\Testing\varintFromBytes($bytes), "\n";
}
?>
--EXPECT--
0                     00
1                     0001
127                   007f
128                   0080
255                   00ff
256                   000100
-1                    ff
-128                  80
-129                  ff7f
-255                  ff01
-256                  ff00
-384                  fe80
-32768                8000
-32769                ff7fff
32767                 007fff
18446744073709551615  00ffffffffffffffff
-9223372036854775808  8000000000000000
[] 0
[ffff] -1
[0080] 128
[80] -128
[ff7f] -129
[000001] 1
