--TEST--
Exception: the three forms of a bad-argument message
--FILE--
<?php
$cases = [
    'string' => 'abc',
    'empty string' => '',
    'integer' => 0,
    'negative integer' => -70000,
    'float' => 1.5,
    'true' => true,
    'false' => false,
    'null' => null,
    'object' => new ArrayObject(),
    'namespaced object' => new Qor\Exception\RangeException(),
    'closure' => fn() => 1,
];
foreach ($cases as $name => $value) {
    try {
        Qor\Testing\throwBadArgument($value, 'port', 'an integer between 1 and 65535');
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo str_pad("$name:", 20), $e->getMessage(), ' (code ', $e->getCode(), ")\n";
    }
}
// An array is shown the engine's way, with the engine's warning.
try {
    Qor\Testing\throwBadArgument([1, 2], 'hosts', 'a string');
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECTF--
string:             port must be an integer between 1 and 65535, 'abc' given (code 0)
empty string:       port must be an integer between 1 and 65535, '' given (code 0)
integer:            port must be an integer between 1 and 65535, 0 given (code 0)
negative integer:   port must be an integer between 1 and 65535, -70000 given (code 0)
float:              port must be an integer between 1 and 65535, 1.5 given (code 0)
true:               port must be an integer between 1 and 65535, 1 given (code 0)
false:              port must be an integer between 1 and 65535,  given (code 0)
null:               port must be an integer between 1 and 65535,  given (code 0)
object:             port must be an integer between 1 and 65535, an instance of ArrayObject given (code 0)
namespaced object:  port must be an integer between 1 and 65535, an instance of Qor\Exception\RangeException given (code 0)
closure:            port must be an integer between 1 and 65535, an instance of Closure given (code 0)

Warning: Array to string conversion in %s on line %d
hosts must be a string, Array given
