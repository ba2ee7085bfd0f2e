--TEST--
TimestampGenerator: Monotonic and ServerSide objects, their comparison and dump
--FILE--
<?php
$a = new Qor\TimestampGenerator\Monotonic();
$b = new Qor\TimestampGenerator\ServerSide();
var_dump($a instanceof Qor\TimestampGenerator, $b instanceof Qor\TimestampGenerator);
var_dump($a == new Qor\TimestampGenerator\Monotonic(), $a == $b);
var_dump($a, $b);
try {
    clone $b;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
bool(true)
bool(true)
bool(true)
bool(false)
object(Qor\TimestampGenerator\Monotonic)#1 (0) {
}
object(Qor\TimestampGenerator\ServerSide)#2 (0) {
}
Trying to clone an uncloneable object of class Qor\TimestampGenerator\ServerSide
