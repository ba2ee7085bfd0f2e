--TEST--
Timeuuid: milliseconds before the epoch or past the time field, and non-int arguments
--FILE--
<?php
$cases = [-1, -1483228800123, PHP_INT_MIN, 103072857660685, PHP_INT_MAX, 'now'];
foreach ($cases as $milliseconds) {
    try {
        new Qor\Timeuuid($milliseconds);
        echo var_export($milliseconds, true), ": accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo $e->getMessage(), ' (code ', $e->getCode(), ")\n";
    } catch (TypeError $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
try {
    (new Qor\Timeuuid(0))->toDateTime(0);
} catch (ArgumentCountError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
Timestamp must be a positive integer, -1 given (code 0)
Timestamp must be a positive integer, -1483228800123 given (code 0)
Timestamp must be a positive integer, -9223372036854775808 given (code 0)
Timestamp must be a positive integer, 103072857660685 given (code 0)
Timestamp must be a positive integer, 9223372036854775807 given (code 0)
TypeError: Qor\Timeuuid::__construct(): Argument #1 ($timestamp) must be of type int, string given
Qor\Timeuuid::toDateTime() expects exactly 0 arguments, 1 given
