--TEST--
Statement, Future, Rows, RetryPolicy, TimestampGenerator: registration order, finality and interfaces
--FILE--
<?php
$expected = [
    'Qor\Future' => [],
    'Qor\FuturePreparedStatement' => ['Qor\Future'],
    'Qor\FutureRows' => ['Qor\Future'],
    'Qor\FutureValue' => ['Qor\Future'],
    'Qor\FutureClose' => ['Qor\Future'],
    'Qor\Statement' => [],
    'Qor\SimpleStatement' => ['Qor\Statement'],
    'Qor\PreparedStatement' => ['Qor\Statement'],
    'Qor\BatchStatement' => ['Qor\Statement'],
    'Qor\ExecutionOptions' => [],
    'Qor\Rows' => ['Iterator', 'Traversable', 'ArrayAccess'],
    'Qor\RetryPolicy' => [],
    'Qor\RetryPolicy\DefaultPolicy' => ['Qor\RetryPolicy'],
    'Qor\RetryPolicy\DowngradingConsistency' => ['Qor\RetryPolicy'],
    'Qor\RetryPolicy\Fallthrough' => ['Qor\RetryPolicy'],
    'Qor\RetryPolicy\Logging' => ['Qor\RetryPolicy'],
    'Qor\TimestampGenerator' => [],
    'Qor\TimestampGenerator\Monotonic' => ['Qor\TimestampGenerator'],
    'Qor\TimestampGenerator\ServerSide' => ['Qor\TimestampGenerator'],
];
// Interfaces and classes are listed apart by the engine; within each list the order is the
// order of registration.
$declared = array_merge(get_declared_interfaces(), get_declared_classes());
$order = array_values(array_filter($declared, fn($c) => array_key_exists($c, $expected)));
$interfaces = array_keys(array_filter($expected, fn($i, $c) => interface_exists($c), ARRAY_FILTER_USE_BOTH));
$classes = array_values(array_diff(array_keys($expected), $interfaces));
var_dump($order === array_merge($interfaces, $classes));
foreach ($expected as $name => $implements) {
    $class = new ReflectionClass($name);
    $problems = [];
    if (!$class->isInterface() && !$class->isFinal()) $problems[] = 'not final';
    $own = $class->getInterfaceNames();
    sort($own);
    sort($implements);
    if ($own !== $implements) $problems[] = 'implements ' . implode(', ', $own);
    if ($class->getProperties() !== []) $problems[] = 'properties';
    if ($problems) echo "$name: ", implode('; ', $problems), "\n";
}
// Qor\Future declares get with an optional timeout.
$get = new ReflectionMethod('Qor\Future', 'get');
echo $get->getNumberOfParameters(), ' ', $get->getNumberOfRequiredParameters(), "\n";
echo "done\n";
?>
--EXPECT--
bool(true)
1 0
done
