--TEST--
Time: fromDateTime gives the UTC time of day, also before 1970
--FILE--
<?php
$instants = [
    '1970-01-01 00:00:00 UTC',
    '1970-01-02 00:00:01 UTC',
    '1969-12-31 23:59:59 UTC',
    '1900-01-01 12:00:00 UTC',
    '1900-01-01 00:00:00 UTC',
    '2100-12-31 23:59:59 UTC',
    '2000-01-01 01:00:00 +02:00',
    '2000-01-01 12:34:56.789 UTC', // microseconds are not part of getTimestamp()
];
foreach ($instants as $text) {
    $time = Qor\Time::fromDateTime(new DateTime($text));
    printf("%-28s %s %d\n", $text, $time, $time->seconds());
}
// Round trip through a Date: the same instant comes back.
foreach (['1900-01-01 12:00:00', '1969-12-31 23:59:59', '2100-06-15 08:30:00'] as $text) {
    $datetime = new DateTime("$text UTC");
    $back = Qor\Date::fromDateTime($datetime)->toDateTime(Qor\Time::fromDateTime($datetime));
    var_dump($back == $datetime);
}

class NoTimestamp extends DateTime
{
    #[\ReturnTypeWillChange]
    public function getTimestamp() { return null; }
}
var_dump(Qor\Time::fromDateTime(new NoTimestamp('@0')));
?>
--EXPECT--
1970-01-01 00:00:00 UTC      0 0
1970-01-02 00:00:01 UTC      1000000000 1
1969-12-31 23:59:59 UTC      86399000000000 86399
1900-01-01 12:00:00 UTC      43200000000000 43200
1900-01-01 00:00:00 UTC      0 0
2100-12-31 23:59:59 UTC      86399000000000 86399
2000-01-01 01:00:00 +02:00   82800000000000 82800
2000-01-01 12:34:56.789 UTC  45296000000000 45296
bool(true)
bool(true)
bool(true)
NULL
