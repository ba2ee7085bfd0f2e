--TEST--
Timestamp: arguments that are no ints, and instants past 64-bit milliseconds
--FILE--
<?php
$cases = [
    // Past the 64-bit milliseconds the value would wrap around; it is refused instead.
    'seconds too big' => [9223372036854776, 0],
    'seconds too small' => [-9223372036854776, 0],
    'microseconds push it over' => [9223372036854775, 808000],
    'microseconds push it under' => [-9223372036854775, -809000],
    'largest int' => [PHP_INT_MAX],
    'text' => ['now'],
    'array' => [[]],
];
foreach ($cases as $name => $args) {
    try {
        new Qor\Timestamp(...$args);
        echo "$name: accepted\n";
    } catch (Qor\Exception\RangeException $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), "\n";
    } catch (TypeError $e) {
        echo "$name: ", get_class($e), ': ', $e->getMessage(), "\n";
    }
}
try {
    (new Qor\Timestamp(0))->toDateTime(1);
} catch (ArgumentCountError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
seconds too big: Qor\Exception\RangeException: Value is too small or too big for timestamp: 9223372036854776 seconds and 0 microseconds
seconds too small: Qor\Exception\RangeException: Value is too small or too big for timestamp: -9223372036854776 seconds and 0 microseconds
microseconds push it over: Qor\Exception\RangeException: Value is too small or too big for timestamp: 9223372036854775 seconds and 808000 microseconds
microseconds push it under: Qor\Exception\RangeException: Value is too small or too big for timestamp: -9223372036854775 seconds and -809000 microseconds
largest int: Qor\Exception\RangeException: Value is too small or too big for timestamp: 9223372036854775807 seconds and 0 microseconds
text: TypeError: Qor\Timestamp::__construct(): Argument #1 ($seconds) must be of type int, string given
array: TypeError: Qor\Timestamp::__construct(): Argument #1 ($seconds) must be of type int, array given
Qor\Timestamp::toDateTime() expects exactly 0 arguments, 1 given
