--TEST--
Date: toDateTime and fromDateTime, before 1970 and after 2000 included
--FILE--
<?php
$format = 'Y-m-d H:i:s P';
// toDateTime: the day's midnight in UTC, plus the time of day when one is given.
foreach ([0, -1, -2208988800, 4102444800] as $seconds) {
    $date = new Qor\Date($seconds);
    echo $seconds, ': ', $date->toDateTime()->format($format), ' | ',
        $date->toDateTime(new Qor\Time(3600000000000))->format($format), ' | ',
        $date->toDateTime(new Qor\Time(86399999999999))->format($format), ' | ',
        $date->toDateTime(null)->format($format), "\n";
}

// fromDateTime: the day that holds the instant, whatever the DateTime's zone.
$instants = [
    '1970-01-01 00:00:00 UTC',
    '1969-12-31 23:59:59 UTC',
    '1900-01-01 12:00:00 UTC',
    '1900-01-01 00:00:00 UTC',
    '2100-12-31 23:59:59 UTC',
    '2000-01-01 01:00:00 +02:00', // 1999-12-31 23:00 UTC
    '1899-12-31 23:00:00 -02:00', // 1900-01-01 01:00 UTC
];
foreach ($instants as $text) {
    $date = Qor\Date::fromDateTime(new DateTime($text));
    echo str_pad($text, 28), get_class($date), ' ', $date->toDateTime()->format($format), "\n";
}

// A DateTime whose getTimestamp() answers no int gives null, without an exception.
class FloatTimestamp extends DateTime
{
    #[\ReturnTypeWillChange]
    public function getTimestamp(): int|float { return 1.5; }
}
var_dump(Qor\Date::fromDateTime(new FloatTimestamp('@0')));
// A DateTime past the last day is refused like the seconds would be.
try {
    Qor\Date::fromDateTime(new DateTime('@185542587187200'));
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
try {
    Qor\Date::fromDateTime(new Qor\Date(0));
} catch (TypeError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
0: 1970-01-01 00:00:00 +00:00 | 1970-01-01 01:00:00 +00:00 | 1970-01-01 23:59:59 +00:00 | 1970-01-01 00:00:00 +00:00
-1: 1969-12-31 00:00:00 +00:00 | 1969-12-31 01:00:00 +00:00 | 1969-12-31 23:59:59 +00:00 | 1969-12-31 00:00:00 +00:00
-2208988800: 1900-01-01 00:00:00 +00:00 | 1900-01-01 01:00:00 +00:00 | 1900-01-01 23:59:59 +00:00 | 1900-01-01 00:00:00 +00:00
4102444800: 2100-01-01 00:00:00 +00:00 | 2100-01-01 01:00:00 +00:00 | 2100-01-01 23:59:59 +00:00 | 2100-01-01 00:00:00 +00:00
1970-01-01 00:00:00 UTC     Qor\Date 1970-01-01 00:00:00 +00:00
1969-12-31 23:59:59 UTC     Qor\Date 1969-12-31 00:00:00 +00:00
1900-01-01 12:00:00 UTC     Qor\Date 1900-01-01 00:00:00 +00:00
1900-01-01 00:00:00 UTC     Qor\Date 1900-01-01 00:00:00 +00:00
2100-12-31 23:59:59 UTC     Qor\Date 2100-12-31 00:00:00 +00:00
2000-01-01 01:00:00 +02:00  Qor\Date 1999-12-31 00:00:00 +00:00
1899-12-31 23:00:00 -02:00  Qor\Date 1900-01-01 00:00:00 +00:00
NULL
seconds must be between -185542587187200 and 185542587187199, 185542587187200 given
Qor\Date::fromDateTime(): Argument #1 ($datetime) must be of type DateTime, Qor\Date given
