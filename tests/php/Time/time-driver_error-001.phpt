--TEST--
Time: a value read from the server outside the day is refused with the range message
--FILE--
<?php
foreach ([0, 86399999999999, 86400000000000, -1, PHP_INT_MAX] as $nanoseconds) {
    try {
        echo Qor\Testing\scalarFromDriver('time', $nanoseconds), "\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
?>
--EXPECT--
0
86399999999999
Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, 86400000000000 given
Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, -1 given
Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, 9223372036854775807 given
