--TEST--
Collection: add, get, find, remove, values and iteration, with keys that are never given twice
--FILE--
<?php
use Qor\Collection;
use Qor\Type;

$c = new Collection('text');
var_dump($c->add('a', 'b', 'c'), $c->remove(1), $c->remove(1), count($c), $c->get(1));
var_dump($c->values());
foreach ($c as $k => $v) echo "$k=$v ";
echo "\n";
var_dump($c->add('d'), $c->get(3));

// Removing the current element inside a loop visits every other element once.
$c = Type::collection(Type::int())->create(1, 2, 3, 4);
foreach ($c as $k => $v) {
    echo "$k=$v ";
    if ($v % 2 == 1) $c->remove($k);
}
echo "\n";
var_dump($c->values());
$c->rewind();
$c->remove($c->key());
var_dump($c->current(), $c->key(), $c->valid());
$c->next();
var_dump($c->current(), $c->key());

// find compares loosely, key order.
$c = new Collection(Type::int());
$c->add(5, 1, 1);
var_dump($c->find('1'), $c->find(7), $c->get(-1));

// add checks every value first: all or nothing.
foreach ([[1, 'x'], [1, null], [1, 1 << 32], [1.0]] as $values) {
    try {
        var_dump($c->add(...$values));
    } catch (Qor\Exception $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
var_dump(count($c));
// A collection of another Type is refused without an exception.
$nested = new Collection(Type::collection(Type::int()));
var_dump($nested->add(new Collection('bigint')), $nested->add($c), count($nested));
try {
    $c->add();
} catch (ArgumentCountError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
int(3)
bool(true)
bool(false)
int(2)
NULL
array(2) {
  [0]=>
  string(1) "a"
  [1]=>
  string(1) "c"
}
0=a 2=c 
int(3)
string(1) "d"
0=1 1=2 2=3 3=4 
array(2) {
  [0]=>
  int(2)
  [1]=>
  int(4)
}
NULL
NULL
bool(true)
int(4)
int(3)
int(1)
NULL
NULL
Qor\Exception\InvalidArgumentException: argument must be an int, 'x' given
Qor\Exception\InvalidArgumentException: Invalid value: null is not supported inside collections
Qor\Exception\RangeException: Value is too small or too big for int: '4294967296'
Qor\Exception\InvalidArgumentException: argument must be an int, 1 given
int(3)
bool(false)
int(1)
int(1)
Qor\Collection::add() expects at least 1 argument, 0 given
