--TEST--
RetryPolicy: the four classes, their comparison, and a Logging wrapper outliving its child
--FILE--
<?php
$default = new Qor\RetryPolicy\DefaultPolicy();
var_dump($default == new Qor\RetryPolicy\DefaultPolicy());
var_dump($default == new Qor\RetryPolicy\Fallthrough());
var_dump($default instanceof Qor\RetryPolicy);
foreach (['DefaultPolicy', 'DowngradingConsistency', 'Fallthrough'] as $name) {
    $class = "Qor\\RetryPolicy\\$name";
    $policy = new $class();
    echo $name, ': ', (new ReflectionClass($policy))->isFinal() ? 'final' : 'open', ', ',
        count(get_object_vars($policy)), " properties\n";
}
$child = new Qor\RetryPolicy\DowngradingConsistency();
$logging = new Qor\RetryPolicy\Logging($child);
unset($child);
// The wrapper keeps its own reference to the child's driver policy.
$options = new Qor\ExecutionOptions(['retry_policy' => $logging]);
var_dump($options->retryPolicy === $logging);
var_dump($logging);
try {
    clone $logging;
} catch (Error $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}
try {
    serialize($default);
} catch (Exception $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}
?>
--EXPECTF--
bool(true)
bool(false)
bool(true)
DefaultPolicy: final, 0 properties
DowngradingConsistency: final, 0 properties
Fallthrough: final, 0 properties
bool(true)
object(Qor\RetryPolicy\Logging)#%d (0) {
}
Error: Trying to clone an uncloneable object of class Qor\RetryPolicy\Logging
Exception: Serialization of 'Qor\RetryPolicy\DefaultPolicy' is not allowed
