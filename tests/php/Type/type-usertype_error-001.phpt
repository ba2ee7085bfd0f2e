--TEST--
Type: userType refuses odd argument counts, names that are not strings, bad Types and repeated names
--FILE--
<?php
use Qor\Type;

$calls = [
    'one argument' => fn() => Type::userType('a'),
    'three arguments' => fn() => Type::userType('a', Type::int(), 'b'),
    'integer first name' => fn() => Type::userType(1, Type::int()),
    'integer second name' => fn() => Type::userType('a', Type::int(), 2, Type::int()),
    'null name' => fn() => Type::userType(null, Type::int()),
    'string as type' => fn() => Type::userType('a', 'int'),
    'custom type' => fn() => Type::userType('a', Qor\Testing\parseValidator('org.example.X')['type']),
    'repeated name' => fn() => Type::userType('a', Type::int(), 'b', Type::text(), 'a', Type::text()),
    'no argument' => fn() => Type::userType(),
    'withName without a name' => fn() => Type::userType('a', Type::int())->withName(),
    'withKeyspace of an array' => fn() => Type::userType('a', Type::int())->withKeyspace([]),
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
one argument: Qor\Exception\InvalidArgumentException: Not enough name/type pairs, user types can only be created from an even number of name/type pairs, where each odd argument is a name and each even argument is a type, e.g userType(name, type, name, type, name, type)
three arguments: Qor\Exception\InvalidArgumentException: Not enough name/type pairs, user types can only be created from an even number of name/type pairs, where each odd argument is a name and each even argument is a type, e.g userType(name, type, name, type, name, type)
integer first name: Qor\Exception\InvalidArgumentException: Argument 1 is not a string
integer second name: Qor\Exception\InvalidArgumentException: Argument 3 is not a string
null name: Qor\Exception\InvalidArgumentException: Argument 1 is not a string
string as type: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, 'int' given
custom type: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, an instance of Qor\Type\Custom given
repeated name: Qor\Exception\InvalidArgumentException: Field name 'a' appears more than once
no argument: ArgumentCountError: Qor\Type::userType() expects at least 1 argument, 0 given
withName without a name: ArgumentCountError: Qor\Type\UserType::withName() expects exactly 1 argument, 0 given
withKeyspace of an array: TypeError: Qor\Type\UserType::withKeyspace(): Argument #1 ($keyspace) must be of type string, array given
