--TEST--
FutureRows: get with and without a timeout on driver work that has not finished, then has failed
--FILE--
<?php
// A listener that never answers: the driver's connection waits for its start-up answer.
$server = stream_socket_server('tcp://127.0.0.1:0');
$port = (int) substr(strrchr(stream_socket_get_name($server, false), ':'), 1);
$future = Qor\Testing\connectFutureRows('127.0.0.1', $port, 600000);

$timeouts = [
    'zero' => 0, 'negative' => -1, 'string' => '1', 'float zero' => 0.0, 'NaN' => NAN,
    'infinite' => INF, 'past 64-bit microseconds' => PHP_INT_MAX, 'true' => true,
    'half a second' => 0.5, 'a tenth of a microsecond' => 0.0000001, 'two seconds' => 2,
];
foreach ($timeouts as $name => $timeout) {
    try {
        $future->get($timeout);
        echo "$name: resolved\n";
    } catch (Qor\Exception $e) {
        echo str_pad("$name:", 26), get_class($e), ': ', $e->getMessage(), ' (', $e->getCode(), ")\n";
    }
}
// Closing the listener drops the connection, so the work ends with an error that every later
// get throws again (errors are not cached), whatever the timeout.
fclose($server);
foreach ([null, 0, 1] as $timeout) {
    try {
        $future->get($timeout);
    } catch (Qor\Exception $e) {
        echo get_class($e), ' ', $e->getCode() === 0x0100000A ? 'no hosts' : $e->getCode(), "\n";
    }
}
?>
--EXPECT--
zero:                     Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, 0 given (0)
negative:                 Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, -1 given (0)
string:                   Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, '1' given (0)
float zero:               Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, 0 given (0)
NaN:                      Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, NAN given (0)
infinite:                 Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, INF given (0)
past 64-bit microseconds: Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, 9223372036854775807 given (0)
true:                     Qor\Exception\InvalidArgumentException: timeout must be an positive number of seconds or null, 1 given (0)
half a second:            Qor\Exception\TimeoutException: Future hasn't resolved within 0.500000 seconds (0)
a tenth of a microsecond: Qor\Exception\TimeoutException: Future hasn't resolved within 0.000001 seconds (0)
two seconds:              Qor\Exception\TimeoutException: Future hasn't resolved within 2.000000 seconds (0)
Qor\Exception\RuntimeException no hosts
Qor\Exception\RuntimeException no hosts
Qor\Exception\RuntimeException no hosts
