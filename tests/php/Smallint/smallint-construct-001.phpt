--TEST--
Smallint: construction within -32768 to 32767, and the exact messages of refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Smallint;

$cases = [
    'max' => 32767,
    'min' => -32768,
    'min text' => '-32768',
    'past max' => 32767 + 1,
    'past min' => -32768 - 1,
    'text past max' => '40000',
    'int 2^32' => 4294967296,
    'text past int' => '99999999999',
    'text int min' => '-2147483648',
    'hex' => '0x1f',
    'double sign' => '--5',
    'text after NUL' => "1\0" . '2',
    'float 1.9' => 1.9,
    'float -1.9' => -1.9,
    'float past max' => 32767.5 + 1,
    'NaN' => NAN,
    'infinity' => -INF,
    'same class' => new Smallint(3),
    'other class' => new Qor\Bigint(3),
    'null' => null,
];
foreach ($cases as $name => $value) {
    echo str_pad($name, 15), ' ', var_export(qor_try(fn() => (new Smallint($value))->value()), true), "\n";
}
echo Smallint::min(), ' ', Smallint::max(), "\n";
$v = new Smallint(-7);
var_dump($v->toInt(), $v->toDouble(), (string) $v, (int) $v, (float) $v, $v->type() === Qor\Type::smallint());
var_dump($v);
echo qor_try(fn() => clone $v), "\n";
?>
--EXPECTF--
max             32767
min             -32768
min text        -32768
past max        'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, 32768 given'
past min        'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, -32769 given'
text past max   'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, \'40000\' given'
int 2^32        'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, 4294967296 given'
text past int   'Qor\\Exception\\RangeException: Value is too small or too big for int: \'99999999999\''
text int min    'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, \'-2147483648\' given'
hex             31
double sign     'Qor\\Exception\\InvalidArgumentException: Invalid integer value: \'--5\''
text after NUL  'Qor\\Exception\\InvalidArgumentException: Invalid characters were found in value: \'1\''
float 1.9       1
float -1.9      -1
float past max  'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, 32768.5 given'
NaN             'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, NAN given'
infinity        'Qor\\Exception\\InvalidArgumentException: value must be between -32768 and 32767, -INF given'
same class      3
other class     'Qor\\Exception\\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\\Smallint, an instance of Qor\\Bigint given'
null            'Qor\\Exception\\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\\Smallint,  given'
-32768 32767
int(-7)
float(-7)
string(2) "-7"
int(-7)
float(-7)
bool(true)
object(Qor\Smallint)#%d (2) {
  ["type"]=>
  object(Qor\Type\Scalar)#%d (1) {
    ["name"]=>
    string(8) "smallint"
  }
  ["value"]=>
  string(2) "-7"
}
Error: Trying to clone an uncloneable object of class Qor\Smallint
