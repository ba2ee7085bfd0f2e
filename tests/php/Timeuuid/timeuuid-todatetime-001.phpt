--TEST--
Timeuuid: time() and toDateTime() of UUIDs read from the server, before 1970 included
--FILE--
<?php
// The time field counts 100-ns units since 1582-10-15; the Unix epoch lies at 0x01B21DD213814000.
// A UUID's text carries the field as time_low-time_mid-(version and time_hi).
function timeuuid_at(int $ticks): Qor\Timeuuid
{
    $hex = sprintf('%015x', $ticks);
    $text = substr($hex, 7, 8) . '-' . substr($hex, 3, 4) . '-1' . substr($hex, 0, 3) . '-8080-808080808080';
    return Qor\Testing\scalarFromDriver('timeuuid', $text);
}
$epoch = 0x01B21DD213814000;
$cases = [
    'epoch' => $epoch,
    'epoch + 1.5 s' => $epoch + 15000000,
    'epoch - 1 tick' => $epoch - 1,
    'epoch - 1.5 s' => $epoch - 15000000,
    '1900-01-01 00:00:00.5' => $epoch + (-2208988800 * 1000 + 500) * 10000,
    '1900-01-01 minus 0.5 s' => $epoch + (-2208988800 * 1000 - 500) * 10000,
    '1582-10-15 (field 0)' => 0,
    '2100-01-01' => $epoch + 4102444800 * 10000000,
];
foreach ($cases as $name => $ticks) {
    $uuid = timeuuid_at($ticks);
    printf("%-24s %s time %d %s\n", "$name:", $uuid, $uuid->time(), $uuid->toDateTime()->format('Y-m-d H:i:s P'));
}
?>
--EXPECT--
epoch:                   13814000-1dd2-11b2-8080-808080808080 time 0 1970-01-01 00:00:00 +00:00
epoch + 1.5 s:           146621c0-1dd2-11b2-8080-808080808080 time 1 1970-01-01 00:00:01 +00:00
epoch - 1 tick:          13813fff-1dd2-11b2-8080-808080808080 time -1 1969-12-31 23:59:59 +00:00
epoch - 1.5 s:           129c5e40-1dd2-11b2-8080-808080808080 time -2 1969-12-31 23:59:58 +00:00
1900-01-01 00:00:00.5:   3c6f4b40-a32f-1163-8080-808080808080 time -2208988800 1900-01-01 00:00:00 +00:00
1900-01-01 minus 0.5 s:  3bd6b4c0-a32f-1163-8080-808080808080 time -2208988801 1899-12-31 23:59:59 +00:00
1582-10-15 (field 0):    00000000-0000-1000-8080-808080808080 time -12219292800 1582-10-15 00:00:00 +00:00
2100-01-01:              b5a6c000-dd56-1243-8080-808080808080 time 4102444800 2100-01-01 00:00:00 +00:00
