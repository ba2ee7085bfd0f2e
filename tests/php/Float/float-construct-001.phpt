--TEST--
Float: construction from ints, floats, text and Floats, narrowed to 32 bits, and the refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Float as QFloat;

$cases = [
    'int' => 3,
    'int 2^24+1' => 16777217,
    'float 1.5' => 1.5,
    'float 0.1' => 0.1,
    'float 1e39' => 1e39,
    'float -1e39' => -1e39,
    'just past max' => 3.4028235e38,
    'NaN' => NAN,
    'text' => '1.5',
    'text exponent' => '-2.5e3',
    'text hex' => '0x1p-2',
    'text inf' => 'inf',
    'text 1e39' => '1e39',
    'text 3.4e39' => '3.4e39',
    'text 1.5x' => '1.5x',
    'text blank' => '1.5 ',
    'text empty' => '',
    'text letters' => 'abc',
    'text after NUL' => "1.5\0" . '7',
    'Float' => new QFloat(2.5),
    'Bigint' => new Qor\Bigint(1),
    'bool' => false,
];
foreach ($cases as $name => $value) {
    echo str_pad($name, 14), ' ', var_export(qor_try(fn() => (new QFloat($value))->value()), true), "\n";
}
$inf = new QFloat(1e39);
var_dump($inf->isInfinite(), $inf->isFinite(), $inf->isNaN());
$nan = new QFloat(NAN);
var_dump($nan->isInfinite(), $nan->isFinite(), $nan->isNaN());
var_dump(QFloat::min()->value(), QFloat::max()->value(), QFloat::min()->value() > 0);
?>
--EXPECT--
int            3.0
int 2^24+1     16777216.0
float 1.5      1.5
float 0.1      0.10000000149011612
float 1e39     INF
float -1e39    -INF
just past max  3.4028234663852886E+38
NaN            NAN
text           1.5
text exponent  -2500.0
text hex       0.25
text inf       INF
text 1e39      'Qor\\Exception\\RangeException: Value is too small or too big for float: \'1e39\''
text 3.4e39    'Qor\\Exception\\RangeException: Value is too small or too big for float: \'3.4e39\''
text 1.5x      'Qor\\Exception\\InvalidArgumentException: Invalid characters were found in value: \'1.5x\''
text blank     'Qor\\Exception\\InvalidArgumentException: Invalid characters were found in value: \'1.5 \''
text empty     'Qor\\Exception\\InvalidArgumentException: Invalid float value: \'\''
text letters   'Qor\\Exception\\InvalidArgumentException: Invalid float value: \'abc\''
text after NUL 'Qor\\Exception\\InvalidArgumentException: Invalid characters were found in value: \'1.5\''
Float          2.5
Bigint         'Qor\\Exception\\InvalidArgumentException: value must be a long, double, numeric string or a Qor\\Float instance, an instance of Qor\\Bigint given'
bool           'Qor\\Exception\\InvalidArgumentException: value must be a long, double, numeric string or a Qor\\Float instance,  given'
bool(true)
bool(false)
bool(false)
bool(false)
bool(false)
bool(true)
float(1.1754943508222875E-38)
float(3.4028234663852886E+38)
bool(true)
