--TEST--
Module: a log path that is no regular file, or a file that refuses the line, never blocks or loses it
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);

/** Runs an engine as qor_run_php does, bounded by timeout(1) so that a hang fails the test. */
function run_logging(string $path): array
{
    $script = 'ini_set("qor.log", $argv[1]); Qor\Testing\log(2, "first"); '
        . 'Qor\Testing\log(1, "second", true);';
    $command = array_merge(['timeout', '30'],
        [PHP_BINARY, '-n', '-d', 'extension=' . getenv('QOR_TEST_EXTENSION'), '-r', $script, '--', $path]);
    $process = proc_open($command, [0 => ['pipe', 'r'], 1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes);
    fclose($pipes[0]);
    $stdout = stream_get_contents($pipes[1]);
    $stderr = stream_get_contents($pipes[2]);
    fclose($pipes[1]);
    fclose($pipes[2]);
    return [$stdout, $stderr, proc_close($process)];
}

function stderr_lines(string $err): string
{
    $lines = [];
    foreach (explode("\r\n", rtrim($err, "\r\n")) as $line) {
        $lines[] = preg_replace('/\(php\/testing\/driver_log\.cpp:\d+\)$/', '(file:N)', $line);
    }
    return implode("\n", $lines);
}

$fifo = "$dir/fifo";
$rc = proc_close(proc_open(['mkfifo', $fifo], [], $pipes));
var_dump($rc);

echo "-- a FIFO without a reader\n";
[$out, $err, $rc] = run_logging($fifo);
var_dump($out, $rc);
echo stderr_lines($err), "\n";

echo "-- a FIFO with a reader gets nothing\n";
$reader = fopen($fifo, 'r+');  // read-write: opens at once, and holds the FIFO open for reading
stream_set_blocking($reader, false);
[$out, $err, $rc] = run_logging($fifo);
var_dump($rc, fread($reader, 4096));
echo stderr_lines($err), "\n";
fclose($reader);

echo "-- a device\n";
[$out, $err, $rc] = run_logging('/dev/full');
var_dump($rc);
echo stderr_lines($err), "\n";

echo "-- a regular file that refuses every write (at the file system's largest size)\n";
$file = "$dir/full.log";
$handle = fopen($file, 'w');
// The largest size the file system takes for this file, found by halving: an append there fails.
$low = 0;
$high = PHP_INT_MAX;
while ($low < $high) {
    $middle = $low + intdiv($high - $low, 2) + 1;
    if (@ftruncate($handle, $middle)) {
        $low = $middle;
    } else {
        $high = $middle - 1;
    }
}
ftruncate($handle, $low);
fclose($handle);
[$out, $err, $rc] = run_logging($file);
clearstatcache();
var_dump($rc, filesize($file) === $low);
echo str_replace($file, '<file>', stderr_lines($err)), "\n";
?>
--CLEAN--
<?php
require __DIR__ . '/../common.inc';
qor_remove_tree(__DIR__ . '/work/' . basename(__FILE__, '.clean.php'));
?>
--EXPECT--
int(0)
-- a FIFO without a reader
string(0) ""
int(0)
qor | [ERROR] first (file:N)
qor | [CRITICAL] second (file:N)
-- a FIFO with a reader gets nothing
int(0)
string(0) ""
qor | [ERROR] first (file:N)
qor | [CRITICAL] second (file:N)
-- a device
int(0)
qor | [ERROR] first (file:N)
qor | [CRITICAL] second (file:N)
-- a regular file that refuses every write (at the file system's largest size)
int(0)
bool(true)
qor | [ERROR] Cannot write to the log file <file> (File too large); log lines go to the standard error stream
qor | [ERROR] first (file:N)
qor | [CRITICAL] second (file:N)
