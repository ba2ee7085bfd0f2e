--TEST--
Timeuuid: construction from milliseconds and for now, time(), toDateTime() and the view
--FILE--
<?php
$cases = [
    'epoch' => 0,
    'one second' => 1000,
    '1.999 s' => 1999,
    '2017-01-01 00:00:00.123' => 1483228800123,
    '2100-01-01' => 4102444800000,
    // The last millisecond that the 60-bit time field holds (in the year 5236).
    'last millisecond' => 103072857660684,
];
foreach ($cases as $name => $milliseconds) {
    $uuid = new Qor\Timeuuid($milliseconds);
    $view = get_object_vars($uuid);
    printf("%-24s v%d time %d %s %s %s\n", "$name:", $uuid->version(), $uuid->time(),
        $uuid->toDateTime()->format('Y-m-d H:i:s P'), implode(',', array_keys($view)),
        $view['uuid'] === (string)$uuid && $uuid->uuid() === (string)$uuid ? 'same text' : 'text differs');
}
// The UUID carries the milliseconds: its time field is 100-ns units since 1582-10-15.
$hex = str_replace('-', '', (string)new Qor\Timeuuid(1483228800123));
var_dump(intdiv(hexdec(substr($hex, 13, 3) . substr($hex, 8, 4) . substr($hex, 0, 8)) - 0x01B21DD213814000, 10000));

// Without an argument: version 1, for now.
$before = time();
$now = new Qor\Timeuuid();
$after = time();
var_dump($now->version(), $before <= $now->time() && $now->time() <= $after);
var_dump(preg_match('/^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/', (string)$now));
// Two in a row differ.
var_dump((string)new Qor\Timeuuid() !== (string)new Qor\Timeuuid());
var_dump((new ReflectionClass(Qor\Timeuuid::class))->isFinal(), $now instanceof Qor\Value,
    $now instanceof Qor\UuidInterface);
// type() and the view's "type" are the request's cached timeuuid Type.
$value = new Qor\Timeuuid(0);
var_dump($value->type() === Qor\Type::timeuuid(), get_object_vars($value)['type'] === Qor\Type::timeuuid(),
    (string)$value->type());
?>
--EXPECT--
epoch:                   v1 time 0 1970-01-01 00:00:00 +00:00 type,uuid,version same text
one second:              v1 time 1 1970-01-01 00:00:01 +00:00 type,uuid,version same text
1.999 s:                 v1 time 1 1970-01-01 00:00:01 +00:00 type,uuid,version same text
2017-01-01 00:00:00.123: v1 time 1483228800 2017-01-01 00:00:00 +00:00 type,uuid,version same text
2100-01-01:              v1 time 4102444800 2100-01-01 00:00:00 +00:00 type,uuid,version same text
last millisecond:        v1 time 103072857660 5236-03-31 21:21:00 +00:00 type,uuid,version same text
int(1483228800123)
int(1)
bool(true)
int(1)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
string(8) "timeuuid"
