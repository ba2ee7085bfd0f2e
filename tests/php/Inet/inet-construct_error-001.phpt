--TEST--
Inet: every way an address text is refused, with the position it went wrong at
--FILE--
<?php
$cases = [
    '',                              // E1 on the end of address
    '.1',                            // E1 on a dot
    '1',                             // too few bytes
    '1:',                            // E3 on the end of address
    ':1',                            // E2
    ':::',                           // E3 after a double colon
    '1::2::3',                       // duplicate double colon
    '1:2:3:4:5:6:7:8::',             // eight groups and a gap
    '1:2:3:4:5:6:7:8:9',             // nine groups
    '1:2:3:4:5:6:7:8:1.2.3.4',       // IPv4 bytes past 16
    '1:2:3:4:5:6:7::1.2.3.4',        // gap with 16 bytes
    '12345::',                       // E4 on the fifth digit
    'ab.1',                          // E2 on a dot after a hex field
    '01.2.3.4',                      // leading zero
    '1.02.3.4',
    '256.1.1.1',                     // segment value
    '1.2.3.999',
    '1.2.3',                         // E6 on the end of address
    '1.2.3.4.5',                     // E7
    '1.2.3.a',                       // E5 on a hex address field
    '1.2..3',                        // E5 on a dot
    '1.2.3.4 ',                      // illegal blank
    'g::1',                          // illegal letter
    "1.2.3.4\0",                     // a NUL inside the text does not end it
    "::1\0garbage",
    '1:2',                           // too few bytes
    str_repeat('1', 50),             // too long (50 characters)
    str_repeat('a', 49),             // 49 characters are read
];
foreach ($cases as $text) {
    try {
        $inet = new Qor\Inet($text);
        echo "accepted: $inet\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo str_replace(["\0", "\n"], ['\0', '\n'], $e->getMessage()), " (code ", $e->getCode(), ")\n";
    }
}
try {
    new Qor\Inet();
} catch (ArgumentCountError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
Unexpected end of address at position 0 in address "", expected an address field or a colon (code 0)
Unexpected dot at position 0 in address ".1", expected an address field or a colon (code 0)
Address "1" contains only 2 bytes  (16 bytes are expected) (code 0)
Unexpected end of address at position 2 in address "1:", expected an address field (code 0)
Unexpected address field at position 1 in address ":1", expected a colon (code 0)
Unexpected colon at position 2 in address ":::", expected an address field (code 0)
Duplicate "::" block at position 5 in address "1::2::3" (code 0)
Address "1:2:3:4:5:6:7:8::" contains a compressed zeroes block '::', but the address already contains 16 bytes or more (code 0)
Address "1:2:3:4:5:6:7:8:9" exceeds the maximum IPv6 byte length (16 bytes are expected)\n (code 0)
Address "1:2:3:4:5:6:7:8:1.2.3.4" exceeds the maximum IPv6 byte length (16 bytes are expected)\n (code 0)
Address "1:2:3:4:5:6:7::1.2.3.4" contains a compressed zeroes block '::', but the address already contains 16 bytes or more (code 0)
Unexpected address field at position 4 in address "12345::", expected a colon or a dot (code 0)
Unexpected dot at position 2 in address "ab.1", expected a colon (code 0)
Illegal IPv4 character "01" at position 1 in address "01.2.3.4" (no leading zeroes are allowed) (code 0)
Illegal IPv4 character "02" at position 3 in address "1.02.3.4" (no leading zeroes are allowed) (code 0)
Illegal IPv4 segment value '256' at position 2 in address "256.1.1.1" (expected: 0 - 255) (code 0)
Illegal IPv4 segment value '999' at position 8 in address "1.2.3.999" (expected: 0 - 255) (code 0)
Unexpected end of address at position 5 in address "1.2.3", expected a dot (code 0)
Unexpected dot at position 7 in address "1.2.3.4.5", expected the end of address (code 0)
Unexpected hex address field at position 6 in address "1.2.3.a", expected an IPv4 address byte (0 - 255) (code 0)
Unexpected dot at position 4 in address "1.2..3", expected an IPv4 address byte (0 - 255) (code 0)
Illegal character " " at position 7 in address "1.2.3.4 " (code 0)
Illegal character "g" at position 0 in address "g::1" (code 0)
Illegal character "\0" at position 7 in address "1.2.3.4" (code 0)
Illegal character "\0" at position 3 in address "::1" (code 0)
Address "1:2" contains only 4 bytes  (16 bytes are expected) (code 0)
The IP address "11111111111111111111111111111111111111111111111111" is too long (at most 49 characters are expected) (code 0)
Unexpected hex address field at position 7 in address "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", expected a colon (code 0)
Qor\Inet::__construct() expects exactly 1 argument, 0 given
