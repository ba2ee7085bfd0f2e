--TEST--
Bigint: toInt, toDouble, value, casts, properties, type and what the objects refuse
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Bigint;

// An int cast out of range throws, and the engine adds its warning that the cast failed.
foreach (['3000000000', '2147483647', '-2147483648', '-2147483649', '9007199254740993'] as $text) {
    $v = new Bigint($text);
    echo $text, ': ', var_export(qor_try(fn() => $v->toInt()), true), ' ',
        var_export($v->toDouble(), true), ' ', var_export(qor_try(fn() => (int) $v), true), ' ',
        var_export((float) $v, true), ' ', var_export((string) $v, true), "\n";
}
$v = new Bigint(5);
var_dump($v->value(), (bool) new Bigint(0), $v->type() === Qor\Type::bigint(), (string) $v->type());
var_dump($v);
echo qor_try(fn() => clone $v), "\n";
echo qor_try(fn() => serialize($v)), "\n";
echo qor_try(function () use ($v) { $v->extra = 1; }), "\n";
$r = new ReflectionClass(Bigint::class);
var_dump($r->isFinal(), $r->getInterfaceNames());
?>
--EXPECTF--
3000000000: 'Qor\\Exception\\RangeException: Value is too big' 3000000000.0 
Warning: Object of class Qor\Bigint could not be converted to int in %s on line %d
'Qor\\Exception\\RangeException: Value is too big' 3000000000.0 '3000000000'
2147483647: 2147483647 2147483647.0 2147483647 2147483647.0 '2147483647'
-2147483648: -2147483648 -2147483648.0 -2147483648 -2147483648.0 '-2147483648'
-2147483649: 'Qor\\Exception\\RangeException: Value is too small' -2147483649.0 
Warning: Object of class Qor\Bigint could not be converted to int in %s on line %d
'Qor\\Exception\\RangeException: Value is too small' -2147483649.0 '-2147483649'
9007199254740993: 'Qor\\Exception\\RangeException: Value is too big' 9007199254740992.0 
Warning: Object of class Qor\Bigint could not be converted to int in %s on line %d
'Qor\\Exception\\RangeException: Value is too big' 9007199254740992.0 '9007199254740993'
string(1) "5"
bool(true)
bool(true)
string(6) "bigint"
object(Qor\Bigint)#%d (2) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(6) "bigint"
  }
  ["value"]=>
  string(1) "5"
}
Error: Trying to clone an uncloneable object of class Qor\Bigint
Exception: Serialization of 'Qor\Bigint' is not allowed
Error: Cannot create dynamic property Qor\Bigint::$extra
bool(true)
array(3) {
  [0]=>
  string(10) "Stringable"
  [1]=>
  string(9) "Qor\Value"
  [2]=>
  string(11) "Qor\Numeric"
}
