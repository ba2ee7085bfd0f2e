--TEST--
Time: construction from ints and numeric strings, seconds() and the text forms
--FILE--
<?php
$cases = [
    'midnight' => 0,
    'one nanosecond' => 1,
    'just under 2 s' => 1999999999,
    'one hour' => 3600000000000,
    'last nanosecond of the day' => 86399999999999,
    'decimal text' => '3600000000000',
    'hexadecimal text' => '0x10',
    'binary text' => '0b101',
    'octal text' => '017',
    'signed text' => '+42',
];
foreach ($cases as $name => $nanoseconds) {
    $time = new Qor\Time($nanoseconds);
    $view = get_object_vars($time);
    printf("%-28s %s %d %s %s\n", "$name:", $time, $time->seconds(), implode(',', array_keys($view)),
        var_export($view['nanoseconds'], true));
}

// Without an argument: the current UTC time of day, between two clock reads around it (or the
// day ended in between).
$timeOfDay = function (): int {
    $now = gettimeofday();
    return (($now['sec'] % 86400) * 1000000 + $now['usec']) * 1000;
};
$before = $timeOfDay();
$now = (int)(string)new Qor\Time();
$after = $timeOfDay() + 999;
var_dump($now >= 0 && $now <= 86399999999999, ($before <= $now && $now <= $after) || $after < $before);
var_dump((new ReflectionClass(Qor\Time::class))->isFinal(), new Qor\Time(0) instanceof Qor\Value);
// type() and the view's "type" are the request's cached time Type.
$value = new Qor\Time(0);
var_dump($value->type() === Qor\Type::time(), get_object_vars($value)['type'] === Qor\Type::time(),
    (string)$value->type());
?>
--EXPECT--
midnight:                    0 0 type,nanoseconds '0'
one nanosecond:              1 0 type,nanoseconds '1'
just under 2 s:              1999999999 1 type,nanoseconds '1999999999'
one hour:                    3600000000000 3600 type,nanoseconds '3600000000000'
last nanosecond of the day:  86399999999999 86399 type,nanoseconds '86399999999999'
decimal text:                3600000000000 3600 type,nanoseconds '3600000000000'
hexadecimal text:            16 0 type,nanoseconds '16'
binary text:                 5 0 type,nanoseconds '5'
octal text:                  15 0 type,nanoseconds '15'
signed text:                 42 0 type,nanoseconds '42'
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
string(4) "time"
