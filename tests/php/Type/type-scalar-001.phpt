--TEST--
Type: the scalar factories, their names, texts and property views
--FILE--
<?php
use Qor\Type;

$factories = ['ascii', 'bigint', 'smallint', 'tinyint', 'blob', 'boolean', 'counter', 'decimal',
    'double', 'float', 'int', 'text', 'timestamp', 'date', 'time', 'uuid', 'varchar', 'varint',
    'timeuuid', 'inet'];
foreach ($factories as $factory) {
    $type = Type::$factory();
    printf("%-10s %-18s name=%-10s text=%-10s view=%s same=%s\n", $factory, get_class($type),
        $type->name(), $type, json_encode(array_values((array)$type)),
        var_export($type === Type::$factory(), true));
}

// Methods and factories take no arguments: the engine's errors.
foreach ([fn() => Type::int(1), fn() => Type::int()->name('x'), fn() => Type::int()->__toString(1)] as $call) {
    try {
        $call();
    } catch (ArgumentCountError $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
var_dump(Type::text());
?>
--EXPECTF--
ascii      Qor\Type\Scalar    name=ascii      text=ascii      view=["ascii"] same=true
bigint     Qor\Type\Scalar    name=bigint     text=bigint     view=["bigint"] same=true
smallint   Qor\Type\Scalar    name=smallint   text=smallint   view=["smallint"] same=true
tinyint    Qor\Type\Scalar    name=tinyint    text=tinyint    view=["tinyint"] same=true
blob       Qor\Type\Scalar    name=blob       text=blob       view=["blob"] same=true
boolean    Qor\Type\Scalar    name=boolean    text=boolean    view=["boolean"] same=true
counter    Qor\Type\Scalar    name=counter    text=counter    view=["counter"] same=true
decimal    Qor\Type\Scalar    name=decimal    text=decimal    view=["decimal"] same=true
double     Qor\Type\Scalar    name=double     text=double     view=["double"] same=true
float      Qor\Type\Scalar    name=float      text=float      view=["float"] same=true
int        Qor\Type\Scalar    name=int        text=int        view=["int"] same=true
text       Qor\Type\Scalar    name=text       text=text       view=["varchar"] same=true
timestamp  Qor\Type\Scalar    name=timestamp  text=timestamp  view=["timestamp"] same=true
date       Qor\Type\Scalar    name=date       text=date       view=["date"] same=true
time       Qor\Type\Scalar    name=time       text=time       view=["time"] same=true
uuid       Qor\Type\Scalar    name=uuid       text=uuid       view=["uuid"] same=true
varchar    Qor\Type\Scalar    name=varchar    text=varchar    view=["varchar"] same=true
varint     Qor\Type\Scalar    name=varint     text=varint     view=["varint"] same=true
timeuuid   Qor\Type\Scalar    name=timeuuid   text=timeuuid   view=["timeuuid"] same=true
inet       Qor\Type\Scalar    name=inet       text=inet       view=["inet"] same=true
ArgumentCountError: Qor\Type::int() expects exactly 0 arguments, 1 given
ArgumentCountError: Qor\Type\Scalar::name() expects exactly 0 arguments, 1 given
ArgumentCountError: Qor\Type\Scalar::__toString() expects exactly 0 arguments, 1 given
object(Qor\Type\Scalar)#%d (1) {
  ["name"]=>
  string(7) "varchar"
}
