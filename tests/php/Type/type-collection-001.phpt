--TEST--
Type: collection, set and map factories, their sub-Types, names, texts and property views
--FILE--
<?php
use Qor\Type;

$int = Type::int();
$list = Type::collection($int);
$set = Type::set(Type::collection(Type::text()));
$map = Type::map($int, Type::collection(Type::text()));
foreach (['list' => $list, 'set' => $set, 'map' => $map] as $label => $type) {
    printf("%-5s %-20s name=%s text=%s\n", $label, get_class($type), $type->name(), $type);
}
// Sub-Types are the objects handed in; every call makes a new composite Type.
var_dump($list->valueType() === $int, $map->keyType() === $int, $set->valueType()->valueType() === Type::text());
var_dump(Type::collection($int) !== $list, Type::collection($int) == $list);
echo Type::map(Type::map(Type::varchar(), Type::set(Type::uuid())), Type::collection(Type::map(Type::int(), Type::blob()))), "\n";
var_dump($map);
?>
--EXPECTF--
list  Qor\Type\Collection  name=list text=list<int>
set   Qor\Type\Set         name=set text=set<list<text>>
map   Qor\Type\Map         name=map text=map<int, list<text>>
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
map<map<varchar, set<uuid>>, list<map<int, blob>>>
object(Qor\Type\Map)#%d (2) {
  ["keyType"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(3) "int"
  }
  ["valueType"]=>
  object(Qor\Type\Collection)#%d (1) {
    ["valueType"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(7) "varchar"
    }
  }
}
