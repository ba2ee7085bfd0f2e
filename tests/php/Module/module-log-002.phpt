--TEST--
Module: how qor.log values name the log file
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);
mkdir("$dir/a");
mkdir("$dir/b");

// "syslog" is a plain file name, kept relative: it counts from the working directory of each write.
chdir("$dir/a");
ini_set('qor.log', 'syslog');
Qor\Testing\log(2, 'syslog line');
var_dump(count(qor_log_lines("$dir/a/syslog")));

// A relative name that does not resolve yet is kept as given, so it follows chdir().
ini_set('qor.log', 'later.log');
chdir("$dir/b");
Qor\Testing\log(2, 'relative line', true);
var_dump(file_exists("$dir/a/later.log"), count(qor_log_lines("$dir/b/later.log")));

// A name of an existing file resolves when it is set: later writes go to that file.
chdir("$dir/a");
ini_set('qor.log', 'later.log');  // does not exist in a/ yet
touch("$dir/a/existing.log");
ini_set('qor.log', 'existing.log');
chdir("$dir/b");
Qor\Testing\log(2, 'resolved line');
var_dump(count(qor_log_lines("$dir/a/existing.log")), file_exists("$dir/b/existing.log"));

// A path far longer than 260 bytes is used whole, never cut.
$deep = $dir;
while (strlen($deep) < 320) {
    $deep .= '/' . str_repeat('d', 40);
    mkdir($deep);
}
$long = "$deep/long-path.log";
ini_set('qor.log', $long);
Qor\Testing\log(1, 'long path line', true);
var_dump(strlen($long) > 300, qor_log_lines($long) !== []);
var_dump(preg_match(qor_log_line_pattern('CRITICAL', 'long path line'), qor_log_lines($long)[0]));
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
int(1)
bool(false)
int(1)
int(1)
bool(false)
bool(true)
bool(true)
int(1)
