--TEST--
Module: many driver threads log at once while the script changes qor.log
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
$message = str_repeat('concurrent line ', 20);

// Every line arrives whole: one write per line, never interleaved with another.
ini_set('qor.log', "$dir/one.log");
Qor\Testing\logFromThreads(8, 250, $message);
$lines = qor_log_lines("$dir/one.log");
$whole = array_filter($lines, fn($l) => preg_match(qor_log_line_pattern('ERROR', $message), $l));
var_dump(count($lines), count($whole));

// The path changes under the loggers: every line still lands, whole, in one of the files.
$paths = ["$dir/a.log", "$dir/b.log", "$dir/c.log"];
ini_set('qor.log', $paths[0]);  // for the lines logged before the first change
Qor\Testing\logFromThreads(4, 500, $message, $paths);
$total = 0;
foreach ($paths as $path) {
    foreach (qor_log_lines($path) as $line) {
        if (!preg_match(qor_log_line_pattern('ERROR', $message), $line)) {
            echo "broken line in $path: ", json_encode($line), "\n";
        }
        $total++;
    }
}
var_dump($total, ini_get('qor.log') === end($paths));
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
int(2000)
int(2000)
int(2000)
bool(true)
