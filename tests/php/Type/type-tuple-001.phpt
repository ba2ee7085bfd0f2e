--TEST--
Type: tuple factory, members, text and property view
--FILE--
<?php
use Qor\Type;

$tuple = Type::tuple(Type::int(), Type::text(), Type::collection(Type::uuid()));
echo get_class($tuple), ' ', $tuple->name(), ' ', $tuple, "\n";
$types = $tuple->types();
var_dump(array_keys($types), $types[0] === Type::int(), (string)$types[2]);
// The array is a copy: changing it leaves the Type as it was.
$types[] = Type::blob();
echo $tuple, ' ', count($tuple->types()), "\n";
echo Type::tuple(Type::tuple(Type::int()), Type::map(Type::text(), Type::tuple(Type::varint(), Type::inet()))), "\n";
var_dump(Type::tuple(Type::boolean()));

$calls = [
    'string member' => fn() => Type::tuple(Type::int(), 'text'),
    'custom member' => fn() => Type::tuple(Qor\Testing\parseValidator('org.example.X')['type']),
    'null member' => fn() => Type::tuple(null),
    'no member' => fn() => Type::tuple(),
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
--EXPECTF--
Qor\Type\Tuple tuple tuple<int, text, list<uuid>>
array(3) {
  [0]=>
  int(0)
  [1]=>
  int(1)
  [2]=>
  int(2)
}
bool(true)
string(10) "list<uuid>"
tuple<int, text, list<uuid>> 3
tuple<tuple<int>, map<text, tuple<varint, inet>>>
object(Qor\Type\Tuple)#%d (1) {
  ["types"]=>
  array(1) {
    [0]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(7) "boolean"
    }
  }
}
string member: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, 'text' given
custom member: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, an instance of Qor\Type\Custom given
null member: Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type,  given
no member: ArgumentCountError: Qor\Type::tuple() expects at least 1 argument, 0 given
