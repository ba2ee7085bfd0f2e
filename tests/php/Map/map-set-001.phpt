--TEST--
Map: entries by key value, ArrayAccess, null and refused keys, iteration with removal, order and hash
--FILE--
<?php
use Qor\Map;
use Qor\Type;

$m = new Map('int', 'text');
var_dump($m->set(1, 'a'), $m->set(2, 'b'), $m->set(1, 'c'), count($m));
var_dump($m->keys(), $m->values(), $m->get(1), $m->get(3), $m->has(2), $m->remove(2), $m->remove(2));
$m[5] = 'five';
var_dump(isset($m[5]), $m[5], isset($m[6]));
unset($m[5]);
var_dump(isset($m[5]));
// Lookups with null pass the check; putting null keys or values is refused.
var_dump($m->get(null), $m->has(null), $m->remove(null));
foreach ([[null, 'x'], [1, null], ['1', 'x'], [1, 1]] as [$key, $value]) {
    try {
        var_dump($m->set($key, $value));
    } catch (Qor\Exception $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
try {
    $m[] = 'appended';
} catch (Qor\Exception $e) {
    echo $e->getMessage(), "\n";
}
try {
    var_dump($m->has('x'));
} catch (Qor\Exception $e) {
    echo $e->getMessage(), "\n";
}
// Keys are matched by value: an int key is not a float key.
$f = new Map(Type::double(), Type::int());
$f->set(1.0, 1);
$f->set(1.0, 2);
var_dump(count($f), $f->get(1.0));

// The walk survives removing the current entry.
$m = Type::map(Type::int(), Type::int())->create(1, 10, 2, 20, 3, 30);
foreach ($m as $k => $v) {
    echo "$k=>$v ";
    unset($m[$k]);
}
echo "\n";
var_dump(count($m));

// Same entries in any order: equal and one key of a map; a different mapped value is not equal.
$type = Type::map(Type::text(), Type::int());
$x = $type->create('a', 1, 'b', 2);
$y = $type->create('b', 2, 'a', 1);
$z = $type->create('a', 1, 'b', 3);
var_dump($x == $y, $x == $z, $x < $z);
$outer = Type::map($type, Type::int())->create($x, 1, $y, 2, $z, 3);
var_dump(count($outer), $outer->get($y));
var_dump($type->create('b', 2, 'a', 1));
?>
--EXPECTF--
bool(true)
bool(true)
bool(true)
int(2)
array(2) {
  [0]=>
  int(1)
  [1]=>
  int(2)
}
array(2) {
  [0]=>
  string(1) "c"
  [1]=>
  string(1) "b"
}
string(1) "c"
NULL
bool(true)
bool(true)
bool(false)
bool(true)
string(4) "five"
bool(false)
bool(false)
NULL
bool(false)
bool(false)
Qor\Exception\InvalidArgumentException: Invalid key: null is not supported inside maps
Qor\Exception\InvalidArgumentException: Invalid value: null is not supported inside maps
Qor\Exception\InvalidArgumentException: argument must be an int, '1' given
Qor\Exception\InvalidArgumentException: argument must be a string, 1 given
Invalid key: null is not supported inside maps
argument must be an int, 'x' given
int(1)
int(2)
1=>10 2=>20 3=>30 
int(0)
bool(true)
bool(false)
bool(true)
int(2)
int(2)
object(Qor\Map)#%d (3) {
  ["type"]=>
  object(Qor\Type\Map)#%d (2) {
    ["keyType"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(7) "varchar"
    }
    ["valueType"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(3) "int"
    }
  }
  ["keys"]=>
  array(2) {
    [0]=>
    string(1) "a"
    [1]=>
    string(1) "b"
  }
  ["values"]=>
  array(2) {
    [0]=>
    int(1)
    [1]=>
    int(2)
  }
}
