--TEST--
Module: an unknown qor.log_level gives a notice and level ERROR
--FILE--
<?php
require __DIR__ . '/../common.inc';

// Names match byte for byte, upper case, whole string.
foreach (['warn', 'Error', 'TRACE ', '', 'OFF', '3'] as $value) {
    ini_set('qor.log_level', 'TRACE');
    var_dump(ini_set('qor.log_level', $value));
    var_dump(Qor\Testing\logLevel());
}

// The same at start-up, from the configuration.
[$out, $err, $rc] = qor_run_php(['-d', 'qor.log_level=verbose', '-d', 'display_startup_errors=1',
    '-d', 'error_reporting=-1', '-r', 'var_dump(Qor\Testing\logLevel());']);
echo $out, $err;
?>
--EXPECTF--

Notice: qor | Unknown log level 'warn', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)

Notice: qor | Unknown log level 'Error', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)

Notice: qor | Unknown log level 'TRACE ', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)

Notice: qor | Unknown log level '', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)

Notice: qor | Unknown log level 'OFF', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)

Notice: qor | Unknown log level '3', using 'ERROR' in %s on line %d
string(5) "TRACE"
int(2)
%Aqor | Unknown log level 'verbose', using 'ERROR'%A
int(2)
