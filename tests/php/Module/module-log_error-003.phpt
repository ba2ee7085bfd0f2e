--TEST--
Module: a log path that is no regular file, or a file that refuses the line, never blocks or loses it
--FILE--
<?php
require __DIR__ . '/../common.inc';

$dir = qor_work_dir(__FILE__);

/**
 * Runs an engine as qor_run_php does, behind a command prefix (a shell that sets limits first),
 * bounded by timeout(1) so that a hang fails the test instead of stopping the suite.
 */
function run_logging(array $prefix, string $path): array
{
    $script = 'ini_set("qor.log", $argv[1]); Qor\Testing\log(2, "first"); '
        . 'Qor\Testing\log(1, "second", true);';
    $command = array_merge(['timeout', '30'], $prefix,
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
[$out, $err, $rc] = run_logging([], $fifo);
var_dump($out, $rc);
echo stderr_lines($err), "\n";

echo "-- a FIFO with a reader gets nothing\n";
$reader = fopen($fifo, 'r+');  // read-write: opens at once, and holds the FIFO open for reading
stream_set_blocking($reader, false);
[$out, $err, $rc] = run_logging([], $fifo);
var_dump($rc, fread($reader, 4096));
echo stderr_lines($err), "\n";
fclose($reader);

echo "-- a device\n";
[$out, $err, $rc] = run_logging([], '/dev/full');
var_dump($rc);
echo stderr_lines($err), "\n";

echo "-- a regular file that refuses every write (file size limit 0)\n";
$file = "$dir/limited.log";
[$out, $err, $rc] = run_logging(['sh', '-c', 'trap "" XFSZ; ulimit -f 0; exec "$@"', 'sh'], $file);
var_dump($rc, filesize($file));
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
-- a regular file that refuses every write (file size limit 0)
int(0)
int(0)
qor | [ERROR] Cannot write to the log file <file> (File too large); log lines go to the standard error stream
qor | [ERROR] first (file:N)
qor | [CRITICAL] second (file:N)
