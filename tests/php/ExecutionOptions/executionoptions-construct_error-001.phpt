--TEST--
ExecutionOptions: refused entries and their messages; the first refusal ends the reading
--FILE--
<?php
class ScriptPolicy implements Qor\RetryPolicy {}

$cases = [
    'options not an array' => 'fast',
    'consistency 11' => ['consistency' => 11],
    'consistency -1' => ['consistency' => -1],
    'consistency as string' => ['consistency' => '1'],
    'serial consistency ONE' => ['serial_consistency' => 1],
    'page size 0' => ['page_size' => 0],
    'page size float' => ['page_size' => 10.0],
    'page size past 32 bits' => ['page_size' => 2147483648],
    'token not a string' => ['paging_state_token' => 12],
    'timeout 0' => ['timeout' => 0],
    'timeout negative' => ['timeout' => -1.5],
    'timeout as string' => ['timeout' => '5'],
    'timeout infinite' => ['timeout' => INF],
    'timeout past 64-bit microseconds' => ['timeout' => PHP_INT_MAX],
    'arguments not an array' => ['arguments' => 'a'],
    'retry policy null' => ['retry_policy' => null],
    'retry policy of a script class' => ['retry_policy' => new ScriptPolicy()],
    'retry policy generator' => ['retry_policy' => new Qor\TimestampGenerator\Monotonic()],
    'timestamp float' => ['timestamp' => 1.5],
    'timestamp text' => ['timestamp' => '12abc'],
    'timestamp no digits' => ['timestamp' => ''],
    'timestamp too big' => ['timestamp' => '9223372036854775808'],
    // The smallest integer is the unset value: no client timestamp.
    'timestamp most negative' => ['timestamp' => '-9223372036854775808'],
    'consistency before page size' => ['page_size' => 0, 'consistency' => 11],
];
foreach ($cases as $name => $options) {
    try {
        new Qor\ExecutionOptions($options);
        echo "$name: accepted\n";
    } catch (Qor\Exception $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), ' (', $e->getCode(), ")\n";
    }
}
?>
--EXPECT--
options not an array: Qor\Exception\InvalidArgumentException: options must be an array, 'fast' given (0)
consistency 11: Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 11 given (0)
consistency -1: Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, -1 given (0)
consistency as string: Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, '1' given (0)
serial consistency ONE: Qor\Exception\InvalidArgumentException: serial_consistency must be either Qor::CONSISTENCY_SERIAL or Qor::CONSISTENCY_LOCAL_SERIAL, 1 given (0)
page size 0: Qor\Exception\InvalidArgumentException: page_size must be greater than zero, 0 given (0)
page size float: Qor\Exception\InvalidArgumentException: page_size must be greater than zero, 10 given (0)
page size past 32 bits: Qor\Exception\InvalidArgumentException: page_size must be an integer between 1 and 2147483647, 2147483648 given (0)
token not a string: Qor\Exception\InvalidArgumentException: paging_state_token must be a string, 12 given (0)
timeout 0: Qor\Exception\InvalidArgumentException: timeout must be a number of seconds greater than zero or null, 0 given (0)
timeout negative: Qor\Exception\InvalidArgumentException: timeout must be a number of seconds greater than zero or null, -1.5 given (0)
timeout as string: Qor\Exception\InvalidArgumentException: timeout must be a number of seconds greater than zero or null, '5' given (0)
timeout infinite: Qor\Exception\InvalidArgumentException: timeout must be a number of seconds greater than zero or null, INF given (0)
timeout past 64-bit microseconds: Qor\Exception\InvalidArgumentException: timeout must be a number of seconds greater than zero or null, 9223372036854775807 given (0)
arguments not an array: Qor\Exception\InvalidArgumentException: arguments must be an array, 'a' given (0)
retry policy null: Qor\Exception\InvalidArgumentException: retry_policy must be an instance of Qor\RetryPolicy,  given (0)
retry policy of a script class: Qor\Exception\InvalidArgumentException: retry_policy must be an instance of Qor\RetryPolicy, an instance of ScriptPolicy given (0)
retry policy generator: Qor\Exception\InvalidArgumentException: retry_policy must be an instance of Qor\RetryPolicy, an instance of Qor\TimestampGenerator\Monotonic given (0)
timestamp float: Qor\Exception\InvalidArgumentException: timestamp must be an integer or integer string, 1.5 given (0)
timestamp text: Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12abc' (0)
timestamp no digits: Qor\Exception\InvalidArgumentException: Invalid integer value: '' (0)
timestamp too big: Qor\Exception\RangeException: Value is too small or too big for bigint: '9223372036854775808' (0)
timestamp most negative: accepted
consistency before page size: Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 11 given (0)
