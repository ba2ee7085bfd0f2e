--TEST--
Tinyint: construction within -128 to 127, and the exact messages of refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Tinyint;

$cases = [
    'max' => 127,
    'min' => -128,
    'min text' => '-128',
    'past max' => 127 + 1,
    'past min' => -128 - 1,
    'text past max' => '200',
    'int 2^32' => 4294967296,
    'text past int' => '99999999999',
    'text int min' => '-2147483648',
    'hex' => '0x1f',
    'double sign' => '--5',
    'text after NUL' => "1\0" . '2',
    'float 1.9' => 1.9,
    'float -1.9' => -1.9,
    'float past max' => 127.5 + 1,
    'NaN' => NAN,
    'infinity' => -INF,
    'same class' => new Tinyint(3),
    'other class' => new Qor\Bigint(3),
    'null' => null,
];
foreach ($cases as $name => $value) {
    echo str_pad($name, 15), ' ', var_export(qor_try(fn() => (new Tinyint($value))->value()), true), "\n";
}
echo Tinyint::min(), ' ', Tinyint::max(), "\n";
$v = new Tinyint(-7);
var_dump($v->toInt(), $v->toDouble(), (string) $v, (int) $v, (float) $v, $v->type() === Qor\Type::tinyint());
var_dump($v);
echo qor_try(fn() => clone $v), "\n";
?>
--EXPECTF--
max             127
min             -128
min text        -128
past max        'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, 128 given'
past min        'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, -129 given'
text past max   'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, \'200\' given'
int 2^32        'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, 4294967296 given'
text past int   'Qor\\Exception\\RangeException: Value is too small or too big for int: \'99999999999\''
text int min    'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, \'-2147483648\' given'
hex             31
double sign     'Qor\\Exception\\InvalidArgumentException: Invalid integer value: \'--5\''
text after NUL  'Qor\\Exception\\InvalidArgumentException: Invalid characters were found in value: \'1\''
float 1.9       1
float -1.9      -1
float past max  'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, 128.5 given'
NaN             'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, NAN given'
infinity        'Qor\\Exception\\InvalidArgumentException: value must be between -128 and 127, -INF given'
same class      3
other class     'Qor\\Exception\\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\\Tinyint, an instance of Qor\\Bigint given'
null            'Qor\\Exception\\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\\Tinyint,  given'
-128 127
int(-7)
float(-7)
string(2) "-7"
int(-7)
float(-7)
bool(true)
object(Qor\Tinyint)#%d (2) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(7) "tinyint"
  }
  ["value"]=>
  string(2) "-7"
}
Error: Trying to clone an uncloneable object of class Qor\Tinyint
