--TEST--
RetryPolicy: a Logging policy refuses a Logging child, a script's own policy class and a missing child
--FILE--
<?php
class ScriptPolicy implements Qor\RetryPolicy {}

$cases = [
    'logging child' => fn() => new Qor\RetryPolicy\Logging(
        new Qor\RetryPolicy\Logging(new Qor\RetryPolicy\Fallthrough())),
    'script class' => fn() => new Qor\RetryPolicy\Logging(new ScriptPolicy()),
    'not a policy' => fn() => new Qor\RetryPolicy\Logging(new stdClass()),
    'no child' => fn() => new Qor\RetryPolicy\Logging(),
];
foreach ($cases as $name => $make) {
    try {
        $make();
        echo "$name: accepted\n";
    } catch (Throwable $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), "\n";
    }
}
// A second constructor call replaces the wrapper; the object stays usable.
$logging = new Qor\RetryPolicy\Logging(new Qor\RetryPolicy\DefaultPolicy());
$logging->__construct(new Qor\RetryPolicy\Fallthrough());
var_dump((new Qor\ExecutionOptions(['retry_policy' => $logging]))->retryPolicy === $logging);
?>
--EXPECT--
logging child: Qor\Exception\InvalidArgumentException: Cannot add a Qor\Logging as child policy of Qor\Logging
script class: Qor\Exception\InvalidArgumentException: childPolicy must be an instance of Qor\RetryPolicy\DefaultPolicy, Qor\RetryPolicy\DowngradingConsistency or Qor\RetryPolicy\Fallthrough, an instance of ScriptPolicy given
not a policy: TypeError: Qor\RetryPolicy\Logging::__construct(): Argument #1 ($childPolicy) must be of type Qor\RetryPolicy, stdClass given
no child: ArgumentCountError: Qor\RetryPolicy\Logging::__construct() expects exactly 1 argument, 0 given
bool(true)
