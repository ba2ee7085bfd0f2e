--TEST--
Value: the Value and Numeric interfaces and the six number classes that implement them
--FILE--
<?php
$show = function (string $name) {
    $r = new ReflectionClass($name);
    $methods = array_map(fn($m) => $m->getName() . '(' . implode(', ', array_map(fn($p) => ($p->isOptional() ? '?' : '') . '$' . $p->getName(), $m->getParameters())) . '): ' . $m->getReturnType(), $r->getMethods());
    echo $name, ' interface=', (int) $r->isInterface(), ' ', implode(' ', $methods), "\n";
};
$show('Qor\Value');
$show('Qor\Numeric');
foreach (['Bigint', 'Smallint', 'Tinyint', 'Float', 'Decimal', 'Varint'] as $class) {
    $r = new ReflectionClass("Qor\\$class");
    echo $class, ': final=', (int) $r->isFinal(), ' ', implode(',', $r->getInterfaceNames()),
        ' cloneable=', (int) $r->isCloneable(), "\n";
}
?>
--EXPECT--
Qor\Value interface=1 type(): Qor\Type
Qor\Numeric interface=1 add($num): Qor\Numeric sub($num): Qor\Numeric mul($num): Qor\Numeric div($num): Qor\Numeric mod($num): Qor\Numeric abs(): Qor\Numeric neg(): Qor\Numeric sqrt(): Qor\Numeric toInt(): int toDouble(): float
Bigint: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
Smallint: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
Tinyint: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
Float: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
Decimal: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
Varint: final=1 Stringable,Qor\Value,Qor\Numeric cloneable=0
