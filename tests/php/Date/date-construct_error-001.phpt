--TEST--
Date: arguments that are not whole seconds, and seconds past the days a date holds
--FILE--
<?php
$cases = [
    'float' => 1.5,
    'numeric string' => '86400',
    'null' => null,
    'true' => true,
    'object' => new DateTime('@0'),
    // The day number has 32 bits: the day before day 0 and the day after the last are refused
    // instead of wrapping around.
    'before the first day' => -185542587187201,
    'after the last day' => 185542587187200,
    'largest int' => PHP_INT_MAX,
    'smallest int' => PHP_INT_MIN,
];
foreach ($cases as $name => $seconds) {
    try {
        new Qor\Date($seconds);
        echo "$name: accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo "$name: ", $e->getMessage(), "\n";
    }
}
?>
--EXPECT--
float: seconds must be a number of seconds since the Unix Epoch, 1.5 given
numeric string: seconds must be a number of seconds since the Unix Epoch, '86400' given
null: seconds must be a number of seconds since the Unix Epoch,  given
true: seconds must be a number of seconds since the Unix Epoch, 1 given
object: seconds must be a number of seconds since the Unix Epoch, an instance of DateTime given
before the first day: seconds must be between -185542587187200 and 185542587187199, -185542587187201 given
after the last day: seconds must be between -185542587187200 and 185542587187199, 185542587187200 given
largest int: seconds must be between -185542587187200 and 185542587187199, 9223372036854775807 given
smallest int: seconds must be between -185542587187200 and 185542587187199, -9223372036854775808 given
