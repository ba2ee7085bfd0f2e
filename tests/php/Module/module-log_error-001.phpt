--TEST--
Module: log lines go to the standard error stream when there is no usable file
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
mkdir("$dir/directory");

$cases = [
    'empty path' => '',
    'a directory' => "$dir/directory",
    'missing directory' => "$dir/missing/qor.log",
    'NUL byte in path' => "$dir/qor.log\0.txt",
];
foreach ($cases as $name => $path) {
    $script = 'ini_set("qor.log", ' . var_export($path, true) . ');'
        . 'Qor\Testing\log(2, "to stderr"); Qor\Testing\log(1, "from \x1b[2Jthread", true);';
    [$out, $err, $rc] = qor_run_php(['-r', $script]);
    $expected = "qor | [ERROR] to stderr (php/testing/driver_log.cpp:%d)\r\n"
        . "qor | [CRITICAL] from \\x1b[2Jthread (php/testing/driver_log.cpp:%d)\r\n";
    $ok = $out === '' && $rc === 0
        && preg_match('/^' . str_replace('%d', '\d+', preg_quote($expected, '/')) . '$/', $err);
    echo $name, ': ', $ok ? 'ok' : json_encode([$out, $err, $rc]), "\n";
}
// Nothing was created on the way.
var_dump(scandir($dir));
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
empty path: ok
a directory: ok
missing directory: ok
NUL byte in path: ok
array(3) {
  [0]=>
  string(1) "."
  [1]=>
  string(2) ".."
  [2]=>
  string(9) "directory"
}
