--TEST--
Module: php --ri qor shows the info rows, then the INI entries
--FILE--
<?php
require __DIR__ . '/../common.inc';

[$out, $err, $rc] = qor_run_php(['-d', 'qor.log_level=DEBUG', '--ri', 'qor']);
echo $out;
var_dump($err, $rc);
?>
--EXPECT--

qor

Qor support => enabled
C/C++ QOR driver version => 1.1.0
C/C++ Cassandra driver version => 2.5.0
PHP QOR driver version => 1.0.0-rc1
Persistent Clusters => 0
Persistent Sessions => 0

Directive => Local Value => Master Value
qor.log => qor.log => qor.log
qor.log_level => DEBUG => DEBUG
string(0) ""
int(0)
