--TEST--
Module: qor.log_level takes the six level names and filters what the driver logs
--FILE--
<?php
require __DIR__ . '/../common.inc';

$levels = ['CRITICAL' => 1, 'ERROR' => 2, 'WARN' => 3, 'INFO' => 4, 'DEBUG' => 5, 'TRACE' => 6];
foreach ($levels as $name => $level) {
    ini_set('qor.log_level', $name);
    if (Qor\Testing\logLevel() !== $level || ini_get('qor.log_level') !== $name) {
        echo "$name: driver level ", Qor\Testing\logLevel(), "\n";
    }
}

// Only messages at or above the level reach the log.
$dir = qor_work_dir(__FILE__);
ini_set('qor.log', "$dir/qor.log");
ini_set('qor.log_level', 'WARN');
foreach ($levels as $name => $level) {
    Qor\Testing\log($level, "at $name");
}
foreach (qor_log_lines("$dir/qor.log") as $line) {
    echo preg_replace('/^.* (\[\w+\] at \w+) .*$/', '$1', $line), "\n";
}
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
[CRITICAL] at CRITICAL
[ERROR] at ERROR
[WARN] at WARN
