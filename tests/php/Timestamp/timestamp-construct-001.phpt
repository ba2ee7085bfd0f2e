--TEST--
Timestamp: construction from seconds and microseconds, time(), microtime(), the text forms
--FILE--
<?php
// [seconds, microseconds]: sub-millisecond digits are dropped (toward zero).
$cases = [
    'epoch' => [0],
    'one second' => [1, 0],
    '999 microseconds dropped' => [1, 999],
    '1500 microseconds' => [1, 1500],
    'minus one second' => [-1, 0],
    'minus 1.5 s' => [-1, -500000],
    'with milliseconds' => [1234567890, 123000],
    'year 1900' => [-2208988800],
    'year 2100' => [4102444800],
    'largest' => [9223372036854775, 807000],
    'smallest' => [-9223372036854775, -808000],
];
foreach ($cases as $name => $args) {
    $timestamp = new Qor\Timestamp(...$args);
    $view = get_object_vars($timestamp);
    printf("%-25s %s time %d microtime '%s' %s view %s %d %d\n", "$name:", $timestamp,
        $timestamp->time(), $timestamp->microtime(), var_export($timestamp->microtime(true), true),
        implode(',', array_keys($view)), $view['seconds'], $view['microseconds']);
}

// Without arguments: the current second.
$before = time();
$now = (new Qor\Timestamp())->time();
$after = time();
var_dump($before <= $now && $now <= $after);
var_dump((new ReflectionClass(Qor\Timestamp::class))->isFinal(), new Qor\Timestamp() instanceof Qor\Value);
// type() and the view's "type" are the request's cached timestamp Type.
$value = new Qor\Timestamp(0);
var_dump($value->type() === Qor\Type::timestamp(), get_object_vars($value)['type'] === Qor\Type::timestamp(),
    (string)$value->type());
?>
--EXPECT--
epoch:                    0 time 0 microtime '0.00000000 0' 0.0 view type,seconds,microseconds 0 0
one second:               1000 time 1 microtime '0.00000000 1' 1.0 view type,seconds,microseconds 1 0
999 microseconds dropped: 1000 time 1 microtime '0.00000000 1' 1.0 view type,seconds,microseconds 1 0
1500 microseconds:        1001 time 1 microtime '0.00100000 1' 1.001 view type,seconds,microseconds 1 1000
minus one second:         -1000 time -1 microtime '0.00000000 -1' -1.0 view type,seconds,microseconds -1 0
minus 1.5 s:              -1500 time -1 microtime '-0.50000000 -1' -1.5 view type,seconds,microseconds -1 -500000
with milliseconds:        1234567890123 time 1234567890 microtime '0.12300000 1234567890' 1234567890.123 view type,seconds,microseconds 1234567890 123000
year 1900:                -2208988800000 time -2208988800 microtime '0.00000000 -2208988800' -2208988800.0 view type,seconds,microseconds -2208988800 0
year 2100:                4102444800000 time 4102444800 microtime '0.00000000 4102444800' 4102444800.0 view type,seconds,microseconds 4102444800 0
largest:                  9223372036854775807 time 9223372036854775 microtime '0.80700000 9223372036854775' 9223372036854776.0 view type,seconds,microseconds 9223372036854775 807000
smallest:                 -9223372036854775808 time -9223372036854775 microtime '-0.80800000 -9223372036854775' -9223372036854776.0 view type,seconds,microseconds -9223372036854775 -808000
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
string(9) "timestamp"
