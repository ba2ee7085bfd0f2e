--TEST--
Type: the scalar cache gives one object per code within a request and a new one in the next
--SKIPIF--
<?php
$runner = getenv('QOR_TEST_EMBED_RUNNER');
if ($runner === false || !is_executable($runner)) die('skip needs the embed SAPI runner (libphp8.2-embed)');
?>
--FILE--
<?php
require __DIR__ . '/../common.inc';
$dir = qor_work_dir(__FILE__);
file_put_contents("$dir/php.ini", 'extension=' . getenv('QOR_TEST_EXTENSION') . "\n");

// Each script runs in a request of its own, all in one engine process.
$first = <<<'PHP'
<?php
echo "request 1 starts with: ", json_encode(Qor\Testing\typeCacheSlots()), "\n";
$int = Qor\Type::int();
echo "int twice is one object: ", var_export($int === Qor\Type::int(), true), "\n";
echo "inside a list too: ", var_export(Qor\Type::collection($int)->valueType() === $int, true), "\n";
$text = Qor\Type::text();
echo "text and varchar are two: ", var_export($text !== Qor\Type::varchar(), true), "\n";
// The cache keeps its objects after the script dropped its own references.
unset($int, $text);
echo "filled: ", json_encode(Qor\Testing\typeCacheSlots()), "\n";
PHP;
$second = <<<'PHP'
<?php
// Objects of the first request are gone: a new one is made on first use.
echo "request 2 starts with: ", json_encode(Qor\Testing\typeCacheSlots()), "\n";
$int = Qor\Type::int();
echo $int, " ", var_export($int === Qor\Type::int(), true), "\n";
echo "filled: ", json_encode(Qor\Testing\typeCacheSlots()), "\n";
PHP;
file_put_contents("$dir/first.php", $first);
file_put_contents("$dir/second.php", $second);

$env = getenv();
$env['PHPRC'] = "$dir/php.ini";
$env['PHP_INI_SCAN_DIR'] = '';
// Under valgrind the runner is traced too. The engine replaces its word-at-a-time string
// comparison for valgrind only inside the php binary; in libphp8.2.so, which the runner links,
// memcheck reports its reads of the padding after a string's end.
file_put_contents("$dir/libphp.supp", <<<'SUPP'
{
   libphp-zend-string-equal-val
   Memcheck:Cond
   fun:zend_string_equal_val
   obj:*/libphp8.2.so
}
SUPP);
$env['VALGRIND_OPTS'] = trim(($env['VALGRIND_OPTS'] ?? '') . " --suppressions=$dir/libphp.supp");
$process = proc_open([getenv('QOR_TEST_EMBED_RUNNER'), "$dir/first.php", "$dir/second.php",
    "$dir/second.php"], [1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes, $dir, $env);
echo stream_get_contents($pipes[1]);
$err = stream_get_contents($pipes[2]);
fclose($pipes[1]);
fclose($pipes[2]);
echo "exit ", proc_close($process), "\n";
echo "stderr: ", json_encode($err), "\n";
?>
--EXPECT--
request 1 starts with: []
int twice is one object: true
inside a list too: true
text and varchar are two: true
filled: ["varchar","text","int"]
request 2 starts with: []
int true
filled: ["int"]
request 2 starts with: []
int true
filled: ["int"]
exit 0
stderr: ""
