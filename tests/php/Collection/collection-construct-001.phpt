--TEST--
Collection: construction from type names and Types, refusals, order, hash, the property view and cloning
--FILE--
<?php
use Qor\Collection;
use Qor\Type;

foreach (['int', 'varchar', Type::map(Type::int(), Type::text()), 'integer', 'Text', 'list', 5,
          Qor\Testing\typeFromDriver(null, 'custom_list')->valueType()] as $type) {
    try {
        echo (new Collection($type))->type(), "\n";
    } catch (Qor\Exception $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
$c = new Collection('int');
try {
    $c->__construct('text');
} catch (Qor\Exception\LogicException $e) {
    echo $e->getMessage(), "\n";
}

$list = Type::collection(Type::int());
$a = $list->create(1, 2);
$b = $list->create(1, 2);
var_dump($a == $b, $a < $list->create(1, 2, 3), $list->create(2) > $list->create(1, 5) ? 'longer after' : 'shorter first');
var_dump(Type::collection(Type::bigint())->create() < $list->create());
// Equal collections are one member of a set, and one key of a map.
$set = Type::set($list)->create($a, $b, $list->create(2, 1));
var_dump(count($set));
// A collection holds the collections it was given by reference.
$outer = Type::collection($list)->create($a);
$a->add(3);
var_dump($outer->get(0)->count());
var_dump($list->create(1, 'x' === 'x' ? 2 : 0));
try {
    $copy = clone $a;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECTF--
list<int>
list<varchar>
list<map<int, text>>
Qor\Exception\InvalidArgumentException: Unsupported type 'integer'
Qor\Exception\InvalidArgumentException: Unsupported type 'Text'
Qor\Exception\InvalidArgumentException: Unsupported type 'list'
Qor\Exception\InvalidArgumentException: type must be a string or an instance of Qor\Type, 5 given
Qor\Exception\InvalidArgumentException: type must be a valid Qor\Type, an instance of Qor\Type\Custom given
Qor\Collection is already constructed
bool(true)
bool(true)
string(13) "shorter first"
bool(true)
int(2)
int(3)
object(Qor\Collection)#%d (2) {
  ["type"]=>
  object(Qor\Type\Collection)#%d (1) {
    ["valueType"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(3) "int"
    }
  }
  ["values"]=>
  array(2) {
    [0]=>
    int(1)
    [1]=>
    int(2)
  }
}
Trying to clone an uncloneable object of class Qor\Collection
