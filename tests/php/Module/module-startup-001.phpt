--TEST--
Module: loads with every error reported and prints nothing
--FILE--
<?php
require __DIR__ . '/../common.inc';

[$out, $err, $rc] = qor_run_php(['-d', 'error_reporting=-1', '-d', 'display_startup_errors=1',
    '-d', 'display_errors=1', '-r', '']);
var_dump($out, $err, $rc);

// The engine sees the module under its name, with its version and the classes so far.
var_dump(extension_loaded('qor'), phpversion('qor'));
var_dump((new ReflectionExtension('qor'))->getDependencies());
?>
--EXPECT--
string(0) ""
string(0) ""
int(0)
bool(true)
string(5) "1.0.0"
array(1) {
  ["spl"]=>
  string(8) "Required"
}
