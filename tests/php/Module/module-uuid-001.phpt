--TEST--
Module: the process's UUID generator, made anew in a forked child
--SKIPIF--
<?php if (!function_exists('pcntl_fork')) die('skip pcntl is not available'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

$pattern = '/^[0-9a-f]{8}-[0-9a-f]{4}-(%s)[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/';
var_dump(preg_match(sprintf($pattern, '4'), Qor\Testing\makeUuid(4)));
var_dump(preg_match(sprintf($pattern, '1'), Qor\Testing\makeUuid(1)));
// A time UUID for a given instant carries it: 2017-01-01T00:00:00.123Z.
$at = Qor\Testing\makeUuid(1, 1483228800123);
$hex = str_replace('-', '', $at);
$ticks = hexdec(substr($hex, 13, 3) . substr($hex, 8, 4) . substr($hex, 0, 8));
var_dump(intdiv($ticks - 0x01B21DD213814000, 10000));

// A forked child gets a generator of its own: were it to share the parent's clock sequence and
// node, the two processes could hand out the same time UUID. (A new generator draws a random
// 14-bit clock sequence, so one run in 16384 could see the same one by chance.)
$dir = qor_work_dir(__FILE__);
$parent = substr(Qor\Testing\makeUuid(1), 19);
$pid = pcntl_fork();
if ($pid === 0) {
    file_put_contents("$dir/child", substr(Qor\Testing\makeUuid(1), 19));
    exit(0);
}
pcntl_waitpid($pid, $status);
$child = file_get_contents("$dir/child");
var_dump(strlen($child), $child !== $parent, substr(Qor\Testing\makeUuid(1), 19) === $parent);

try {
    Qor\Testing\makeUuid(4, 0);
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
int(1)
int(1)
int(1483228800123)
int(17)
bool(true)
bool(true)
version must be 1, or 4 without a timestamp, 4 given
