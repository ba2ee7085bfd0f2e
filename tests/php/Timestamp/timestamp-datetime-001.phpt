--TEST--
Timestamp: toDateTime gives the second that holds the instant, before 1970 too
--FILE--
<?php
$cases = [
    0 => [0],
    1500 => [1, 500000],
    -1 => [0, -1000],
    -1500 => [-1, -500000],
    '1900-01-01' => [-2208988800],
    '1900-01-01 minus 0.5 s' => [-2208988800, -500000],
    '1900-01-01 plus 0.5 s' => [-2208988800, 500000],
    '2100-01-01' => [4102444800],
    '2100-12-31 23:59:59.999' => [4133980799, 999000],
];
foreach ($cases as $name => $args) {
    $timestamp = new Qor\Timestamp(...$args);
    $datetime = $timestamp->toDateTime();
    printf("%-24s %s %s %d\n", "$name:", get_class($datetime), $datetime->format('Y-m-d H:i:s.u P'),
        $datetime->getTimestamp());
}
?>
--EXPECT--
0:                       DateTime 1970-01-01 00:00:00.000000 +00:00 0
1500:                    DateTime 1970-01-01 00:00:01.000000 +00:00 1
-1:                      DateTime 1969-12-31 23:59:59.000000 +00:00 -1
-1500:                   DateTime 1969-12-31 23:59:58.000000 +00:00 -2
1900-01-01:              DateTime 1900-01-01 00:00:00.000000 +00:00 -2208988800
1900-01-01 minus 0.5 s:  DateTime 1899-12-31 23:59:59.000000 +00:00 -2208988801
1900-01-01 plus 0.5 s:   DateTime 1900-01-01 00:00:00.000000 +00:00 -2208988800
2100-01-01:              DateTime 2100-01-01 00:00:00.000000 +00:00 4102444800
2100-12-31 23:59:59.999: DateTime 2100-12-31 23:59:59.000000 +00:00 4133980799
