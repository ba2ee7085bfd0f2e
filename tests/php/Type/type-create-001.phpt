--TEST--
Type: create builds values of the Type, and a refused argument never hands out a half-filled value
--FILE--
<?php
use Qor\Type;

$scalars = [
    [Type::int(), [5]], [Type::int(), [-2147483648]], [Type::int(), [1 << 31]], [Type::int(), [(1 << 32) + 1]],
    [Type::text(), ["a\0b"]], [Type::boolean(), [true]], [Type::double(), [0.5]],
    [Type::bigint(), ['9223372036854775807']], [Type::smallint(), [7]], [Type::tinyint(), [-1]],
    [Type::varint(), ['12345678901234567890']], [Type::decimal(), ['1.25']], [Type::float(), [0.5]],
    [Type::blob(), ['ab']], [Type::inet(), ['127.0.0.1']], [Type::uuid(), ['00000000-0000-0000-0000-000000000001']],
    [Type::timestamp(), [1, 0]], [Type::date(), [86400]], [Type::time(), [5]],
];
foreach ($scalars as [$type, $args]) {
    try {
        $value = $type->create(...$args);
        echo $type, ': ', is_object($value) ? get_class($value) . ' ' . $value : var_export($value, true), "\n";
    } catch (Qor\Exception $e) {
        echo $type, ': ', get_class($e), ': ', $e->getMessage(), "\n";
    }
}
var_dump(Type::timeuuid()->create(0) instanceof Qor\Timeuuid);

$failing = [
    'map of three' => fn() => Type::map(Type::int(), Type::int())->create(1, 2, 3),
    'map value' => fn() => Type::map(Type::int(), Type::int())->create(1, 'x'),
    'tuple of one for two' => fn() => Type::tuple(Type::int(), Type::int())->create(1),
    'tuple member' => fn() => Type::tuple(Type::int(), Type::int())->create(1, 'x'),
    'user type odd' => fn() => Type::userType('a', Type::int())->create('a'),
    'user type name' => fn() => Type::userType('a', Type::int())->create('b', 1),
    'user type non-string' => fn() => Type::userType('a', Type::int())->create(1, 1),
    'list element' => fn() => Type::collection(Type::int())->create(1, 'x'),
    'set null' => fn() => Type::set(Type::int())->create(1, null),
    'custom' => fn() => Qor\Testing\typeFromDriver(null, 'custom_list')->valueType()->create(1),
];
foreach ($failing as $name => $make) {
    try {
        var_dump($make());
    } catch (Qor\Exception $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), "\n";
    }
}
var_dump(Type::set(Type::int())->create(1, 1, 2)->values());
var_dump(Type::tuple(Type::int(), Type::text())->create()->values());
var_dump(Type::userType('a', Type::int())->create()->values());
// A list made by create may hold a null; writing it to the driver refuses it.
$list = Type::collection(Type::int())->create(1, null);
var_dump($list->values());
try {
    Qor\Testing\encodeValue($list->type(), $list);
} catch (Qor\Exception $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
int: 5
int: -2147483648
int: Qor\Exception\RangeException: Value is too small or too big for int: '2147483648'
int: Qor\Exception\RangeException: Value is too small or too big for int: '4294967297'
text: 'a' . "\0" . 'b'
boolean: true
double: 0.5
bigint: Qor\Bigint 9223372036854775807
smallint: Qor\Smallint 7
tinyint: Qor\Tinyint -1
varint: Qor\Varint 12345678901234567890
decimal: Qor\Decimal 1.25
float: Qor\Float 0.50000000000000
blob: Qor\Blob 0x6162
inet: Qor\Inet 127.0.0.1
uuid: Qor\Uuid 00000000-0000-0000-0000-000000000001
timestamp: Qor\Timestamp 1000
date: Qor\Date Qor\Date(seconds=86400)
time: Qor\Time 5
bool(true)
map of three: Qor\Exception\InvalidArgumentException: Not enough values, maps can only be created from an even number of values, where each odd value is a key and each even value is a value, e.g create(key, value, key, value, key, value)
map value: Qor\Exception\InvalidArgumentException: argument must be an int, 'x' given
tuple of one for two: Qor\Exception\InvalidArgumentException: Invalid number of elements given. Expected 2 arguments.
tuple member: Qor\Exception\InvalidArgumentException: argument must be an int, 'x' given
user type odd: Qor\Exception\InvalidArgumentException: Not enough name/value pairs, user_types can only be created from an even number of name/value pairs, where each odd argument is a name and each even argument is a value, e.g user_type(name, value, name, value, name, value)
user type name: Qor\Exception\InvalidArgumentException: Invalid name 'b'
user type non-string: Qor\Exception\InvalidArgumentException: Argument 1 is not a string
list element: Qor\Exception\InvalidArgumentException: argument must be an int, 'x' given
set null: Qor\Exception\InvalidArgumentException: Invalid value: null is not supported inside sets
custom: Qor\Exception\LogicException: Instantiation of a Qor\Type\Custom instance is not supported.
array(2) {
  [0]=>
  int(1)
  [1]=>
  int(2)
}
array(2) {
  [0]=>
  NULL
  [1]=>
  NULL
}
array(1) {
  ["a"]=>
  NULL
}
array(2) {
  [0]=>
  int(1)
  [1]=>
  NULL
}
Invalid value: null is not supported inside collections
