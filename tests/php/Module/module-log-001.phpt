--TEST--
Module: driver log lines land in the qor.log file, from the request thread and from others
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
$file = "$dir/qor.log";
ini_set('qor.log', $file);
ini_set('qor.log_level', 'TRACE');

$cases = [
    // [level, message, from another thread, expected level name, expected text]
    'request thread' => [2, 'first line', false, 'ERROR', 'first line'],
    'other thread' => [1, 'from a driver thread', true, 'CRITICAL', 'from a driver thread'],
    'trace level' => [6, 'fine detail', true, 'TRACE', 'fine detail'],
    'line breaks escaped' => [3, "a\rb\nc\r\nd", false, 'WARN', 'a\rb\nc\r\nd'],
    'terminal escapes escaped' => [4, "red \x1b[31mtext\x1b[0m \x07\x7f", true, 'INFO', 'red \x1b[31mtext\x1b[0m \x07\x7f'],
    'tab and UTF-8 kept' => [5, "col1\tcol2 \u{e9}", false, 'DEBUG', "col1\tcol2 \u{e9}"],
];
foreach ($cases as $case) {
    Qor\Testing\log($case[0], $case[1], $case[2]);
}

$lines = qor_log_lines($file);
var_dump(count($lines));
$i = 0;
foreach ($cases as $name => $case) {
    $ok = isset($lines[$i]) && preg_match(qor_log_line_pattern($case[3], $case[4]), $lines[$i]);
    echo $name, ': ', $ok ? 'ok' : 'got ' . json_encode($lines[$i] ?? null), "\n";
    $i++;
}

// The time is local time in "%d-%m-%Y %H:%M:%S %Z".
$time = DateTime::createFromFormat('d-m-Y H:i:s T', implode(' ', array_slice(explode(' ', $lines[0]), 0, 3)));
var_dump($time instanceof DateTime && abs($time->getTimestamp() - time()) < 3600);

// A log file that another tool removed or rotated is opened anew for the next line.
unlink($file);
Qor\Testing\log(2, 'after rotation', true);
var_dump(count(qor_log_lines($file)));
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
int(6)
request thread: ok
other thread: ok
trace level: ok
line breaks escaped: ok
terminal escapes escaped: ok
tab and UTF-8 kept: ok
bool(true)
int(1)
