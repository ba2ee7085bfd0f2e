--TEST--
Set: members matched by value, null and refused values, iteration with removal, order and hash
--FILE--
<?php
use Qor\Set;
use Qor\Type;

$s = new Set('int');
var_dump($s->add(1), $s->add(1), $s->add(2), count($s), $s->has(1), $s->has(3), $s->remove(1), $s->remove(1));
// Lookups with null pass the check and find nothing; adding null is refused.
var_dump($s->has(null), $s->remove(null));
foreach ([null, 'x', 1.0, 1 << 40] as $value) {
    try {
        var_dump($s->add($value));
    } catch (Qor\Exception $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
try {
    var_dump($s->has('x'));
} catch (Qor\Exception $e) {
    echo $e->getMessage(), "\n";
}
// Values are matched by value, not identity; an int is not a float, a Bigint not an int.
$b = new Set('bigint');
$b->add(new Qor\Bigint(5));
var_dump($b->has(new Qor\Bigint(5)), count($b));
$d = new Set('double');
$d->add(0.0);
$d->add(-0.0);
$d->add(NAN);
$d->add(NAN);
var_dump(count($d));

// The walk survives removing the current member and skips a removed next one.
$s = Type::set(Type::int())->create(1, 2, 3, 4, 5);
foreach ($s as $k => $v) {
    echo "$k:$v ";
    if ($v == 1) $s->remove(1);
    if ($v == 2) $s->remove(3);
}
echo "\n";
var_dump($s->values());

// Same members in any order: equal, and one member of a set of sets.
$set = Type::set(Type::int());
$x = $set->create(1, 2, 3);
$y = $set->create(3, 2, 1);
var_dump($x == $y, $set->create(1, 2) < $x, $set->create(1, 4, 5) == $x);
var_dump(count(Type::set($set)->create($x, $y)));
// A set<text> fits where set<varchar> is expected; set<int> does not fit set<bigint>.
var_dump((new Set(Type::set(Type::varchar())))->add(Type::set(Type::text())->create('a')));
var_dump((new Set(Type::set(Type::bigint())))->add($x));
var_dump($set->create(10, 2, 5));
?>
--EXPECTF--
bool(true)
bool(true)
bool(true)
int(2)
bool(true)
bool(false)
bool(true)
bool(false)
bool(false)
bool(false)
Qor\Exception\InvalidArgumentException: Invalid value: null is not supported inside sets
Qor\Exception\InvalidArgumentException: argument must be an int, 'x' given
Qor\Exception\InvalidArgumentException: argument must be an int, 1 given
Qor\Exception\RangeException: Value is too small or too big for int: '1099511627776'
argument must be an int, 'x' given
bool(true)
int(1)
int(3)
0:1 1:2 2:4 3:5 
array(3) {
  [0]=>
  int(2)
  [1]=>
  int(4)
  [2]=>
  int(5)
}
bool(true)
bool(true)
bool(false)
int(1)
bool(true)
bool(false)
object(Qor\Set)#%d (2) {
  ["type"]=>
  object(Qor\Type\Set)#%d (1) {
    ["valueType"]=>
    object(Qor\Type\Scalar)#%d (1) {
      ["name"]=>
      string(3) "int"
    }
  }
  ["values"]=>
  array(3) {
    [0]=>
    int(2)
    [1]=>
    int(5)
    [2]=>
    int(10)
  }
}
