--TEST--
Module: bytes to "0x" and lowercase hexadecimal
--FILE--
<?php
foreach (['', "\x00\xab", "\xff\x10\x0f", "abc"] as $bytes) {
    var_dump(Qor\Testing\hexFromBytes($bytes));
}
?>
--EXPECT--
string(2) "0x"
string(6) "0x00ab"
string(8) "0xff100f"
string(8) "0x616263"
