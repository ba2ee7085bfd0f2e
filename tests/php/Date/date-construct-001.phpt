--TEST--
Date: construction from seconds, the day number, seconds() and the text form
--FILE--
<?php
// seconds => the day's midnight in seconds. A moment before 1970 belongs to the day that began
// before it: -1 is 1969-12-31, not 1970-01-01.
$cases = [
    'epoch' => 0,
    'last second of 1970-01-01' => 86399,
    '1970-01-02' => 86400,
    'one second before 1970' => -1,
    '1969-12-31' => -86400,
    'one second before 1969-12-31' => -86401,
    '1900-01-01 00:00:00' => -2208988800,
    '1900-01-01 12:00:00' => -2208945600,
    '2100-01-01 00:00:00' => 4102444800,
    '2100-12-31 23:59:59' => 4133980799,
    'first day (day number 0)' => -185542587187200,
    'last day (day number 2^32 - 1)' => 185542587187199,
];
foreach ($cases as $name => $seconds) {
    $date = new Qor\Date($seconds);
    printf("%-32s %s %s\n", "$name:", $date->seconds(), $date);
}

// Without an argument: today (UTC).
$before = intdiv(time(), 86400) * 86400;
$today = (new Qor\Date())->seconds();
$after = intdiv(time(), 86400) * 86400;
var_dump($today === $before || $today === $after);

// The date Type's view of the value.
$view = get_object_vars(new Qor\Date(-1));
var_dump(array_keys($view), $view['seconds']);
var_dump(new Qor\Date(0) instanceof Qor\Value, (new ReflectionClass(Qor\Date::class))->isFinal());
// type() and the view's "type" are the request's cached date Type.
$value = new Qor\Date(0);
var_dump($value->type() === Qor\Type::date(), get_object_vars($value)['type'] === Qor\Type::date(),
    (string)$value->type());
?>
--EXPECT--
epoch:                           0 Qor\Date(seconds=0)
last second of 1970-01-01:       0 Qor\Date(seconds=0)
1970-01-02:                      86400 Qor\Date(seconds=86400)
one second before 1970:          -86400 Qor\Date(seconds=-86400)
1969-12-31:                      -86400 Qor\Date(seconds=-86400)
one second before 1969-12-31:    -172800 Qor\Date(seconds=-172800)
1900-01-01 00:00:00:             -2208988800 Qor\Date(seconds=-2208988800)
1900-01-01 12:00:00:             -2208988800 Qor\Date(seconds=-2208988800)
2100-01-01 00:00:00:             4102444800 Qor\Date(seconds=4102444800)
2100-12-31 23:59:59:             4133894400 Qor\Date(seconds=4133894400)
first day (day number 0):        -185542587187200 Qor\Date(seconds=-185542587187200)
last day (day number 2^32 - 1):  185542587100800 Qor\Date(seconds=185542587100800)
bool(true)
array(2) {
  [0]=>
  string(4) "type"
  [1]=>
  string(7) "seconds"
}
int(-86400)
bool(true)
bool(true)
bool(true)
bool(true)
string(4) "date"
