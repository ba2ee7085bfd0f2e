--TEST--
Exception: the classes, their parents, and Qor\Exception on every one
--FILE--
<?php
$classes = [
    // class => [parent, implements Qor\Exception itself]
    'InvalidArgumentException' => ['InvalidArgumentException', true],
    'DomainException' => ['DomainException', true],
    'RuntimeException' => ['RuntimeException', true],
    'TimeoutException' => ['Qor\Exception\RuntimeException', false],
    'LogicException' => ['LogicException', true],
    'ExecutionException' => ['Qor\Exception\RuntimeException', false],
    'ReadTimeoutException' => ['Qor\Exception\ExecutionException', false],
    'WriteTimeoutException' => ['Qor\Exception\ExecutionException', false],
    'UnavailableException' => ['Qor\Exception\ExecutionException', false],
    'TruncateException' => ['Qor\Exception\ExecutionException', false],
    'ValidationException' => ['Qor\Exception\RuntimeException', false],
    'InvalidQueryException' => ['Qor\Exception\ValidationException', false],
    'InvalidSyntaxException' => ['Qor\Exception\ValidationException', false],
    'UnauthorizedException' => ['Qor\Exception\ValidationException', false],
    'UnpreparedException' => ['Qor\Exception\ValidationException', false],
    'ConfigurationException' => ['Qor\Exception\ValidationException', false],
    'AlreadyExistsException' => ['Qor\Exception\ConfigurationException', false],
    'AuthenticationException' => ['Qor\Exception\RuntimeException', false],
    'ProtocolException' => ['Qor\Exception\RuntimeException', false],
    'ServerException' => ['Qor\Exception\RuntimeException', false],
    'IsBootstrappingException' => ['Qor\Exception\ServerException', false],
    'OverloadedException' => ['Qor\Exception\ServerException', false],
    'RangeException' => ['RangeException', true],
    'DivideByZeroException' => ['Qor\Exception\RangeException', true],
];

$interface = new ReflectionClass('Qor\Exception');
var_dump($interface->isInterface(), $interface->getMethods(), $interface->getConstants());

// The exception classes in registration order: each class after its parent.
$declared = array_values(array_filter(get_declared_classes(),
    fn($c) => str_starts_with($c, 'Qor\\Exception\\')));
var_dump($declared === array_map(fn($c) => "Qor\\Exception\\$c", array_keys($classes)));

foreach ($classes as $name => [$parent, $own]) {
    $class = new ReflectionClass("Qor\\Exception\\$name");
    $problems = [];
    if ($class->getParentClass()->getName() !== $parent) $problems[] = 'parent ' . $class->getParentClass()->getName();
    if (!$class->implementsInterface('Qor\Exception')) $problems[] = 'not a Qor\Exception';
    $parentHas = (new ReflectionClass($parent))->implementsInterface('Qor\Exception');
    if ($own && $parentHas && $name !== 'DivideByZeroException') $problems[] = 'parent already implements';
    if (!$own && !$parentHas) $problems[] = 'inherits no Qor\Exception';
    if ($class->isFinal() || $class->isAbstract()) $problems[] = 'final or abstract';
    // No methods, properties or constants of their own.
    foreach (array_merge($class->getMethods(), $class->getProperties()) as $member) {
        if (str_starts_with($member->getDeclaringClass()->getName(), 'Qor\\')) $problems[] = 'own ' . $member->getName();
    }
    if ($class->getConstants() !== []) $problems[] = 'constants';
    // They behave like the engine's exceptions: construction, code, previous; no cloning.
    $e = $class->newInstance('message', 7, new Exception('previous'));
    if ($e->getMessage() !== 'message' || $e->getCode() !== 7 || $e->getPrevious()->getMessage() !== 'previous') {
        $problems[] = 'behaves differently';
    }
    if ($class->isCloneable() !== (new ReflectionClass($parent))->isCloneable()) $problems[] = 'cloneable';
    if ((new $class->name())->getCode() !== 0) $problems[] = 'default code';
    if ($problems) echo "$name: ", implode(', ', $problems), "\n";
}
echo "done\n";

$e = new Qor\Exception\DivideByZeroException();
var_dump($e instanceof Qor\Exception\RangeException, $e instanceof RangeException, $e instanceof Qor\Exception);
?>
--EXPECT--
bool(true)
array(0) {
}
array(0) {
}
bool(true)
done
bool(true)
bool(true)
bool(true)
