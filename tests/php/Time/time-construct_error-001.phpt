--TEST--
Time: arguments that are no number of nanoseconds, and values outside the day
--FILE--
<?php
$cases = [
    'one day' => 86400000000000,
    'minus one' => -1,
    'smallest int' => PHP_INT_MIN,
    'one day as text' => '86400000000000',
    'negative text' => '-1',
    'float' => 1.5,
    'null' => null,
    'false' => false,
    'object' => new Qor\Date(0),
    'not a number' => 'noon',
    'trailing characters' => '12abc',
    'embedded NUL' => "12\0" . "3",
    'empty text' => '',
    'past 64 bits' => '9223372036854775808',
];
foreach ($cases as $name => $nanoseconds) {
    try {
        new Qor\Time($nanoseconds);
        echo "$name: accepted\n";
    } catch (Qor\Exception $e) {
        echo "$name: ", get_class($e), ': ', str_replace("\0", '\0', $e->getMessage()), "\n";
    }
}
?>
--EXPECT--
one day: Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, 86400000000000 given
minus one: Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, -1 given
smallest int: Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, -9223372036854775808 given
one day as text: Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, '86400000000000' given
negative text: Qor\Exception\InvalidArgumentException: nanoseconds must be nanoseconds since midnight, '-1' given
float: Qor\Exception\InvalidArgumentException: nanoseconds must be a string or int representing a number of nanoseconds since midnight, 1.5 given
null: Qor\Exception\InvalidArgumentException: nanoseconds must be a string or int representing a number of nanoseconds since midnight,  given
false: Qor\Exception\InvalidArgumentException: nanoseconds must be a string or int representing a number of nanoseconds since midnight,  given
object: Qor\Exception\InvalidArgumentException: nanoseconds must be a string or int representing a number of nanoseconds since midnight, an instance of Qor\Date given
not a number: Qor\Exception\InvalidArgumentException: Invalid integer value: 'noon'
trailing characters: Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12abc'
embedded NUL: Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12'
empty text: Qor\Exception\InvalidArgumentException: Invalid integer value: ''
past 64 bits: Qor\Exception\RangeException: Value is too small or too big for bigint: '9223372036854775808'
