--TEST--
Type: Types read from driver data types
--FILE--
<?php
use Qor\Type;
use Qor\Testing as T;

// A user type and a list of a custom type as the driver describes them.
$address = T\typeFromDriver(null, 'user_type');
echo get_class($address), ' ', $address, ' ', $address->keyspace(), ' ', $address->name(), ' ',
    implode(',', array_keys($address->types())), ' ', $address->types()['name'], "\n";
$list = T\typeFromDriver(null, 'custom_list');
echo $list, ' ', get_class($list->valueType()), ' ', $list->valueType()->name(), "\n";

// Every Type's own data type reads back as an equal Type with the same text; scalars come from
// the request's cache.
$types = [
    Type::int(),
    Type::text(),
    Type::collection(Type::varchar()),
    Type::set(Type::timeuuid()),
    Type::map(Type::int(), Type::collection(Type::text())),
    Type::tuple(Type::int(), Type::tuple(Type::blob(), Type::inet())),
    Type::userType('a', Type::int(), 'b', Type::map(Type::uuid(), Type::set(Type::date()))),
];
foreach ($types as $type) {
    $read = T\typeFromDriver($type);
    printf("%-45s %-20s equal=%s same=%s\n", $read, get_class($read),
        var_export($read == $type, true), var_export($read === $type, true));
}
try {
    T\typeFromDriver(null, 'nothing');
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
Qor\Type\UserType ks.address ks address name text
list<invalid> Qor\Type\Custom org.example.Point
int                                           Qor\Type\Scalar      equal=true same=true
text                                          Qor\Type\Scalar      equal=true same=true
list<varchar>                                 Qor\Type\Collection  equal=true same=false
set<timeuuid>                                 Qor\Type\Set         equal=true same=false
map<int, list<text>>                          Qor\Type\Map         equal=true same=false
tuple<int, tuple<blob, inet>>                 Qor\Type\Tuple       equal=true same=false
userType<a:int, b:map<uuid, set<date>>>       Qor\Type\UserType    equal=true same=false
case must be "user_type" or "custom_list" without a type
