--TEST--
Session: a persistent session is shared by two requests of one process (php -S) and counted on the info page
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';
$dir = qor_work_dir(__FILE__);
$port = qor_sims()['main']['port'];
file_put_contents("$dir/index.php", <<<PHP
<?php
\$session = Qor::cluster()->withPort($port)->build()->connect();
\$row = \$session->execute(new Qor\\SimpleStatement('SELECT key FROM system.local'))[0];
\$session->close(); // stays open for the next request
ob_start();
(new ReflectionExtension('qor'))->info(); // HTML under the web server
preg_match_all('/Persistent (Clusters|Sessions)\\s*(\\d+)/', strip_tags(ob_get_clean()), \$m, PREG_SET_ORDER);
echo \$row['key'], ': ', implode(', ', array_map(fn(\$x) => "\$x[1] \$x[2]", \$m)), "\\n";
PHP);

// A free port for the server: the engine's own pick, released again.
$probe = stream_socket_server('tcp://127.0.0.1:0');
$serverPort = (int) substr(strrchr(stream_socket_get_name($probe, false), ':'), 1);
fclose($probe);
$server = proc_open([PHP_BINARY, '-n', '-d', 'extension=' . getenv('QOR_TEST_EXTENSION'), '-d', 'qor.log=',
    '-S', "127.0.0.1:$serverPort", '-t', $dir], [0 => ['pipe', 'r'], 1 => ['file', "$dir/server.log", 'w'],
    2 => ['file', "$dir/server.log", 'a']], $pipes);
for ($i = 0; $i < 600 && ($socket = @fsockopen('127.0.0.1', $serverPort, $errno, $errstr, 1)) === false; $i++) {
    usleep(50000);
}
if ($socket === false) die("the server did not start\n");
fclose($socket);

function accepted(): int
{
    return array_sum(array_column(qor_sim_control('GET', '/status')['nodes'], 'accepted'));
}

echo file_get_contents("http://127.0.0.1:$serverPort/");
$before = accepted();
echo file_get_contents("http://127.0.0.1:$serverPort/");
// The second request opened no connection: it used the first request's session.
var_dump(accepted() - $before);

proc_terminate($server);
proc_close($server);
?>
--EXPECT--
local: Clusters 1, Sessions 1
local: Clusters 1, Sessions 1
int(0)
