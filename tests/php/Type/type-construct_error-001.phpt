--TEST--
Type: no Type is made, cloned, serialized or changed other than through the factories
--FILE--
<?php
use Qor\Type;

$custom = Qor\Testing\parseValidator('org.example.PointType')['type'];
$types = [
    Type\Scalar::class => Type::int(),
    Type\Collection::class => Type::collection(Type::int()),
    Type\Set::class => Type::set(Type::int()),
    Type\Map::class => Type::map(Type::int(), Type::int()),
    Type\Tuple::class => Type::tuple(Type::int()),
    Type\UserType::class => Type::userType('a', Type::int()),
    Type\Custom::class => $custom,
];
$attempts = [
    'new' => fn($class, $type) => new $class(),
    'constructor' => function ($class, $type) {
        // Reached only by reflection: the constructor is private.
        (new ReflectionMethod($class, '__construct'))->invoke($type);
    },
    'without constructor' => fn($class, $type) => (new ReflectionClass($class))->newInstanceWithoutConstructor(),
    'clone' => fn($class, $type) => clone $type,
    'serialize' => fn($class, $type) => serialize($type),
    'unserialize' => fn($class, $type) => unserialize('O:' . strlen($class) . ':"' . $class . '":0:{}'),
    'dynamic property' => function ($class, $type) {
        $type->extra = 1;
    },
];
foreach ($types as $class => $type) {
    echo "$class: final=", var_export((new ReflectionClass($class))->isFinal(), true), "\n";
    foreach ($attempts as $label => $attempt) {
        try {
            $attempt($class, $type);
            echo "  $label: no error\n";
        } catch (Throwable $e) {
            echo "  $label: ", get_class($e), ': ', $e->getMessage(), "\n";
        }
    }
}
try {
    new Type();
} catch (Error $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}
try {
    $custom->create('anything', 1);
} catch (Qor\Exception\LogicException $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}
echo $custom->name(), ' ', $custom, "\n";
var_dump($custom);
?>
--EXPECTF--
Qor\Type\Scalar: final=true
  new: Error: Call to private Qor\Type\Scalar::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Scalar objects directly is not supported, call varchar(), text(), blob(), ascii(), bigint(), smallint(), tinyint(), counter(), int(), varint(), boolean(), decimal(), double(), float(), inet(), timestamp(), uuid(), timeuuid(), map(), collection() or set() on Qor\Type statically instead.
  without constructor: ReflectionException: Class Qor\Type\Scalar is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Scalar
  serialize: Exception: Serialization of 'Qor\Type\Scalar' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Scalar' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Scalar::$extra
Qor\Type\Collection: final=true
  new: Error: Call to private Qor\Type\Collection::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Collection type is not supported.
  without constructor: ReflectionException: Class Qor\Type\Collection is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Collection
  serialize: Exception: Serialization of 'Qor\Type\Collection' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Collection' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Collection::$extra
Qor\Type\Set: final=true
  new: Error: Call to private Qor\Type\Set::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Set type is not supported.
  without constructor: ReflectionException: Class Qor\Type\Set is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Set
  serialize: Exception: Serialization of 'Qor\Type\Set' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Set' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Set::$extra
Qor\Type\Map: final=true
  new: Error: Call to private Qor\Type\Map::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Map type is not supported.
  without constructor: ReflectionException: Class Qor\Type\Map is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Map
  serialize: Exception: Serialization of 'Qor\Type\Map' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Map' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Map::$extra
Qor\Type\Tuple: final=true
  new: Error: Call to private Qor\Type\Tuple::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Tuple type is not supported.
  without constructor: ReflectionException: Class Qor\Type\Tuple is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Tuple
  serialize: Exception: Serialization of 'Qor\Type\Tuple' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Tuple' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Tuple::$extra
Qor\Type\UserType: final=true
  new: Error: Call to private Qor\Type\UserType::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\UserType type is not supported.
  without constructor: ReflectionException: Class Qor\Type\UserType is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\UserType
  serialize: Exception: Serialization of 'Qor\Type\UserType' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\UserType' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\UserType::$extra
Qor\Type\Custom: final=true
  new: Error: Call to private Qor\Type\Custom::__construct() from global scope
  constructor: Qor\Exception\LogicException: Instantiation of a Qor\Type\Custom type is not supported.
  without constructor: ReflectionException: Class Qor\Type\Custom is an internal class marked as final that cannot be instantiated without invoking its constructor
  clone: Error: Trying to clone an uncloneable object of class Qor\Type\Custom
  serialize: Exception: Serialization of 'Qor\Type\Custom' is not allowed
  unserialize: Exception: Unserialization of 'Qor\Type\Custom' is not allowed
  dynamic property: Error: Cannot create dynamic property Qor\Type\Custom::$extra
Error: Cannot instantiate abstract class Qor\Type
Qor\Exception\LogicException: Instantiation of a Qor\Type\Custom instance is not supported.
org.example.PointType org.example.PointType
object(Qor\Type\Custom)#%d (1) {
  ["name"]=>
  string(21) "org.example.PointType"
}
