--TEST--
Schema classes: final, not cloneable, equal within a class, deprecated column methods, and objects made with new that hold no snapshot
--FILE--
<?php
$classes = ['Qor\DefaultSchema' => 'Qor\Schema', 'Qor\DefaultKeyspace' => 'Qor\Keyspace',
    'Qor\DefaultTable' => 'Qor\Table', 'Qor\DefaultMaterializedView' => 'Qor\MaterializedView',
    'Qor\DefaultColumn' => 'Qor\Column', 'Qor\DefaultIndex' => 'Qor\Index',
    'Qor\DefaultFunction' => 'Qor\Function', 'Qor\DefaultAggregate' => 'Qor\Aggregate'];
foreach ($classes as $class => $interface) {
    $object = new $class();
    $reflection = new ReflectionClass($class);
    $clone = 'cloned';
    try {
        clone $object;
    } catch (Error $e) {
        $clone = $e->getMessage();
    }
    $first = $reflection->getMethods()[0]->getName();
    $call = 'answered';
    try {
        @$object->$first(...($first === 'keyspace' ? ['x'] : []));
    } catch (Qor\Exception\LogicException $e) {
        $call = get_class($e) . ': ' . $e->getMessage();
    }
    $serialize = 'serialized';
    try {
        serialize($object);
    } catch (Exception $e) {
        $serialize = $e->getMessage();
    }
    printf("%s: %s final=%d equal=%d unequal=%d\n  %s\n  %s\n  %s() %s\n", $class,
        $object instanceof $interface ? "is a $interface" : 'NOT A ' . $interface, $reflection->isFinal(),
        $object == new $class(), $object != new Qor\DefaultSchema() || $class === 'Qor\DefaultSchema',
        $clone, $serialize, $first, $call);
}
var_dump((new ReflectionClass('Qor\MaterializedView'))->isAbstract(), is_subclass_of('Qor\MaterializedView', 'Qor\Table'),
    get_object_vars(new Qor\DefaultTable()));
try {
    $o = new Qor\DefaultTable();
    $o->dynamic = 1;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}

foreach (['isReversed', 'isStatic', 'indexName', 'indexOptions'] as $method) {
    echo "$method deprecated: ", var_export((new ReflectionMethod('Qor\DefaultColumn', $method))->isDeprecated(), true),
        ', in the interface: ', var_export((new ReflectionMethod('Qor\Column', $method))->isDeprecated(), true), "\n";
}
echo new ReflectionMethod('Qor\DefaultKeyspace', 'function');
echo new ReflectionMethod('Qor\Session', 'schema');
set_error_handler(function ($errno, $message) { echo "E$errno $message\n"; return true; });
try {
    (new Qor\DefaultColumn())->isReversed();
} catch (Qor\Exception\LogicException $e) {
    echo "then threw\n";
}
?>
--EXPECT--
Qor\DefaultSchema: is a Qor\Schema final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultSchema
  Serialization of 'Qor\DefaultSchema' is not allowed
  keyspace() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultKeyspace: is a Qor\Keyspace final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultKeyspace
  Serialization of 'Qor\DefaultKeyspace' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultTable: is a Qor\Table final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultTable
  Serialization of 'Qor\DefaultTable' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultMaterializedView: is a Qor\MaterializedView final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultMaterializedView
  Serialization of 'Qor\DefaultMaterializedView' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultColumn: is a Qor\Column final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultColumn
  Serialization of 'Qor\DefaultColumn' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultIndex: is a Qor\Index final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultIndex
  Serialization of 'Qor\DefaultIndex' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultFunction: is a Qor\Function final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultFunction
  Serialization of 'Qor\DefaultFunction' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
Qor\DefaultAggregate: is a Qor\Aggregate final=1 equal=1 unequal=1
  Trying to clone an uncloneable object of class Qor\DefaultAggregate
  Serialization of 'Qor\DefaultAggregate' is not allowed
  name() Qor\Exception\LogicException: This schema object was not taken from a schema snapshot; use Qor\Session::schema()
bool(true)
bool(true)
array(0) {
}
Cannot create dynamic property Qor\DefaultTable::$dynamic
isReversed deprecated: true, in the interface: false
isStatic deprecated: false, in the interface: false
indexName deprecated: true, in the interface: false
indexOptions deprecated: true, in the interface: false
Method [ <internal:qor, prototype Qor\Keyspace> public method function ] {

  - Parameters [2] {
    Parameter #0 [ <required> string $name ]
    Parameter #1 [ <optional> mixed ...$types ]
  }
  - Return [ Qor\Function|false ]
}
Method [ <internal:qor> abstract public method schema ] {

  - Parameters [0] {
  }
  - Return [ Qor\DefaultSchema ]
}
E8192 Method Qor\DefaultColumn::isReversed() is deprecated
then threw
