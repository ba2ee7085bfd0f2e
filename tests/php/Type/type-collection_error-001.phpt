--TEST--
Type: collection, set and map refuse what is not a usable Type
--FILE--
<?php
use Qor\Type;

$custom = Qor\Testing\parseValidator('org.example.PointType')['type'];
echo get_class($custom), "\n";
$calls = [
    'collection of a custom type' => fn() => Type::collection($custom),
    'set of a custom type' => fn() => Type::set($custom),
    'map with a custom key' => fn() => Type::map($custom, Type::int()),
    'map with a custom value' => fn() => Type::map(Type::int(), $custom),
    'map with both custom' => fn() => Type::map($custom, $custom),
    'collection of a string' => fn() => Type::collection('int'),
    'set of null' => fn() => Type::set(null),
    'map of an object' => fn() => Type::map(Type::int(), new stdClass()),
    'collection without argument' => fn() => Type::collection(),
    'map with one argument' => fn() => Type::map(Type::int()),
];
foreach ($calls as $label => $call) {
    try {
        $call();
        echo "$label: no error\n";
    } catch (Throwable $e) {
        echo "$label: ", get_class($e), ': ', $e->getMessage(), "\n";
    }
}
?>
--EXPECT--
Qor\Type\Custom
collection of a custom type: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, an instance of Qor\Type\Custom given
set of a custom type: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, an instance of Qor\Type\Custom given
map with a custom key: Qor\Exception\InvalidArgumentException: keyType must be a valid Qor\Type, an instance of Qor\Type\Custom given
map with a custom value: Qor\Exception\InvalidArgumentException: valueType must be a valid Qor\Type, an instance of Qor\Type\Custom given
map with both custom: Qor\Exception\InvalidArgumentException: keyType must be a valid Qor\Type, an instance of Qor\Type\Custom given
collection of a string: TypeError: Qor\Type::collection(): Argument #1 ($type) must be of type Qor\Type, string given
set of null: TypeError: Qor\Type::set(): Argument #1 ($type) must be of type Qor\Type, null given
map of an object: TypeError: Qor\Type::map(): Argument #2 ($valueType) must be of type Qor\Type, stdClass given
collection without argument: ArgumentCountError: Qor\Type::collection() expects exactly 1 argument, 0 given
map with one argument: ArgumentCountError: Qor\Type::map() expects exactly 2 arguments, 1 given
