--TEST--
Module: under open_basedir the log file must lie inside the allowed tree
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
mkdir("$dir/allowed");
mkdir("$dir/outside");

$script = <<<'PHP'
ini_set("qor.log", $argv[1]);
Qor\Testing\log(2, "line", true);
echo ini_get("qor.log"), "\n";
PHP;
$cases = [
    'inside' => "$dir/allowed/qor.log",
    'outside' => "$dir/outside/qor.log",
    'climbing out' => "$dir/allowed/../outside/qor.log",
];
foreach ($cases as $name => $path) {
    [$out, $err, $rc] = qor_run_php(['-d', "open_basedir=$dir/allowed", '-r', $script, '--', $path],
        "$dir/allowed");
    echo "$name: ", $out === "$path\n" ? '' : json_encode($out),
        $err === '' ? 'file' : (preg_match('/^qor \| \[ERROR\] line /', $err) ? 'stderr' : json_encode($err)),
        "\n";
}
var_dump(count(qor_log_lines("$dir/allowed/qor.log")), file_exists("$dir/outside/qor.log"));

// The default "qor.log" counts from the working directory: outside the tree, it is not used.
[$out, $err] = qor_run_php(['-d', "open_basedir=$dir/allowed", '-r', 'Qor\Testing\log(2, "default");'],
    "$dir/outside");
var_dump(preg_match('/^qor \| \[ERROR\] default /', $err), file_exists("$dir/outside/qor.log"));
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
inside: file
outside: stderr
climbing out: stderr
int(1)
bool(false)
int(1)
bool(false)
