--TEST--
Custom: an abstract base of custom values that implements Qor\Value
--FILE--
<?php
$class = new ReflectionClass(Qor\Custom::class);
var_dump($class->isAbstract(), $class->isFinal(), $class->implementsInterface(Qor\Value::class),
    array_map(fn($m) => $m->class . '::' . $m->name, $class->getMethods()));
try {
    new Qor\Custom();
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
// A script's own custom value extends it.
final class Money extends Qor\Custom
{
    public function type(): Qor\Type { throw new LogicException('no type'); }
}
var_dump(new Money() instanceof Qor\Value);
?>
--EXPECT--
bool(true)
bool(false)
bool(true)
array(1) {
  [0]=>
  string(15) "Qor\Value::type"
}
Cannot instantiate abstract class Qor\Custom
bool(true)
