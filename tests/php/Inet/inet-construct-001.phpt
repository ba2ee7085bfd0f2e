--TEST--
Inet: addresses that parse, with their bytes and text forms
--FILE--
<?php
$cases = [
    '192.168.1.1', '0.0.0.0', '255.255.255.255', '1.2.3.4',
    '::1', '::', '1::', '::ffff:1.2.3.4', '1:2:3:4:5:6:1.2.3.4', '1:2:3:4:5:6:7:8',
    'FFFF:ABCD::', 'fe80::1:2', '2001:db8:0:0:0:0:2:1', '0001:0002::0003',
    '1::2:3:4:5:6:7', '::2:3:4:5:6:7:8', '::1.2.3.4', '1:2::1.2.3.4',
    // The longest text an address can have: 45 characters.
    'ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255',
];
foreach ($cases as $text) {
    try {
        $inet = new Qor\Inet($text);
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo "$text: ", $e->getMessage(), "\n";
        continue;
    }
    $view = get_object_vars($inet);
    printf("%-46s %s %s %s\n", $text, $inet, $inet->address() === (string)$inet ? 'same' : 'differs',
        implode(',', array_keys($view)));
}
var_dump((new ReflectionClass(Qor\Inet::class))->isFinal(), new Qor\Inet('::') instanceof Qor\Value);
// type() and the view's "type" are the request's cached inet Type.
$value = new Qor\Inet('::');
var_dump($value->type() === Qor\Type::inet(), get_object_vars($value)['type'] === Qor\Type::inet(),
    (string)$value->type());
?>
--EXPECT--
192.168.1.1                                    192.168.1.1 same type,address
0.0.0.0                                        0.0.0.0 same type,address
255.255.255.255                                255.255.255.255 same type,address
1.2.3.4                                        1.2.3.4 same type,address
::1                                            0:0:0:0:0:0:0:1 same type,address
::                                             0:0:0:0:0:0:0:0 same type,address
1::                                            1:0:0:0:0:0:0:0 same type,address
::ffff:1.2.3.4                                 0:0:0:0:0:ffff:102:304 same type,address
1:2:3:4:5:6:1.2.3.4                            1:2:3:4:5:6:102:304 same type,address
1:2:3:4:5:6:7:8                                1:2:3:4:5:6:7:8 same type,address
FFFF:ABCD::                                    ffff:abcd:0:0:0:0:0:0 same type,address
fe80::1:2                                      fe80:0:0:0:0:0:1:2 same type,address
2001:db8:0:0:0:0:2:1                           2001:db8:0:0:0:0:2:1 same type,address
0001:0002::0003                                1:2:0:0:0:0:0:3 same type,address
1::2:3:4:5:6:7                                 1:0:2:3:4:5:6:7 same type,address
::2:3:4:5:6:7:8                                0:2:3:4:5:6:7:8 same type,address
::1.2.3.4                                      0:0:0:0:0:0:102:304 same type,address
1:2::1.2.3.4                                   1:2:0:0:0:0:102:304 same type,address
ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255  ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff same type,address
bool(true)
bool(true)
bool(true)
bool(true)
string(4) "inet"
