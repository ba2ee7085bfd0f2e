--TEST--
Convert: malformed values from the server give the driver's error as the mapped exception, never a crash or a wrong value
--FILE--
<?php
use Qor\Type;
use Qor\Testing as T;

$address = Type::userType('street', Type::text(), 'zip', Type::int());
$cases = [
    'int of 3 bytes' => [Type::int(), "\x00\x00\x01"],
    'int of 5 bytes' => [Type::int(), "\x00\x00\x00\x00\x01"],
    'bigint of 7 bytes' => [Type::bigint(), str_repeat("\x01", 7)],
    'uuid of 15 bytes' => [Type::uuid(), str_repeat("\xAB", 15)],
    'inet of 5 bytes' => [Type::inet(), "\x7F\x00\x00\x01\x00"],
    'decimal of 3 bytes' => [Type::decimal(), "\x00\x00\x01"],
    'list count past its data' => [Type::collection(Type::int()), "\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00\x01"],
    'map count past its data' => [Type::map(Type::int(), Type::int()),
        "\x00\x00\x00\x02\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00\x02"],
    'set item cut short' => [Type::set(Type::text()), "\x00\x00\x00\x01\x00\x00\x00\x09abc"],
    'int inside a list cut short' => [Type::collection(Type::int()), "\x00\x00\x00\x01\x00\x00\x00\x02\x00\x01"],
    'user type field cut short' => [$address, "\x00\x00\x00\x04Main\x00\x00\x00\x04\x00\x00"],
    'tuple item cut short' => [Type::tuple(Type::int(), Type::int()), "\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x04\x00"],
    'user type with bytes after its fields' => [$address, "\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x01\xFF"],
    'null set member' => [Type::set(Type::int()), "\x00\x00\x00\x01\xFF\xFF\xFF\xFF"],
    'null map key' => [Type::map(Type::int(), Type::int()), "\x00\x00\x00\x01\xFF\xFF\xFF\xFF\x00\x00\x00\x04\x00\x00\x00\x01"],
];
foreach ([3, 4] as $version) {
    foreach ($cases as $name => [$type, $bytes]) {
        try {
            $value = T\decodeValue($type, $bytes, $version);
            echo "v$version $name: no error, ", var_export($value, true), "\n";
        } catch (Qor\Exception $e) {
            if ($version == 4) {
                printf("%-40s %s: %s (%d)\n", $name, get_class($e), $e->getMessage(), $e->getCode());
            }
        }
    }
}
// A user type value may end after a whole field: the later fields stay unset.
$short = T\decodeValue($address, "\x00\x00\x00\x04Main", 4);
var_dump($short->values());
// A list read from the server may hold a null item; a tuple's null item stays unset.
var_dump(T\decodeValue(Type::collection(Type::int()), "\x00\x00\x00\x01\xFF\xFF\xFF\xFF", 4)->values());
var_dump(T\decodeValue(Type::tuple(Type::int(), Type::int()), "\xFF\xFF\xFF\xFF\x00\x00\x00\x04\x00\x00\x00\x02", 4)->values());
?>
--EXPECT--
int of 3 bytes                           Qor\Exception\RuntimeException: Not enough data (16777247)
int of 5 bytes                           Qor\Exception\RuntimeException: Invalid data (16777246)
bigint of 7 bytes                        Qor\Exception\RuntimeException: Not enough data (16777247)
uuid of 15 bytes                         Qor\Exception\RuntimeException: Not enough data (16777247)
inet of 5 bytes                          Qor\Exception\RuntimeException: Invalid data (16777246)
decimal of 3 bytes                       Qor\Exception\RuntimeException: Invalid data (16777246)
list count past its data                 Qor\Exception\RuntimeException: Invalid data (16777246)
map count past its data                  Qor\Exception\RuntimeException: Invalid data (16777246)
set item cut short                       Qor\Exception\RuntimeException: Invalid data (16777246)
int inside a list cut short              Qor\Exception\RuntimeException: Not enough data (16777247)
user type field cut short                Qor\Exception\RuntimeException: Not enough data (16777247)
tuple item cut short                     Qor\Exception\RuntimeException: Not enough data (16777247)
user type with bytes after its fields    Qor\Exception\RuntimeException: Invalid data (16777246)
null set member                          Qor\Exception\InvalidArgumentException: Invalid value: null is not supported inside sets (0)
null map key                             Qor\Exception\InvalidArgumentException: Invalid key: null is not supported inside maps (0)
array(2) {
  ["street"]=>
  string(4) "Main"
  ["zip"]=>
  NULL
}
array(1) {
  [0]=>
  NULL
}
array(2) {
  [0]=>
  NULL
  [1]=>
  int(2)
}
