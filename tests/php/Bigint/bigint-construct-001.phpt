--TEST--
Bigint: construction from ints, floats, text and Bigints, with the exact messages of refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Bigint;

$cases = [
    'max text' => '9223372036854775807',
    'min text' => '-9223372036854775808',
    'past max' => '9223372036854775808',
    'past min' => '-9223372036854775809',
    'far past max' => '99999999999999999999999',
    'hex' => '0x10',
    'negative hex' => '-0x10',
    'binary' => '0b101',
    'octal' => '017',
    'plus' => '+7',
    'leading blank' => ' 7',
    'double sign' => '--5',
    'sign after plus' => '+-5',
    'double prefix' => '0x0x1f',
    'upper-case prefix' => '0X1F',
    'octal eight' => '08',
    'trailing letters' => '12abc',
    'trailing blank' => '12 ',
    'empty' => '',
    'prefix only' => '0x',
    'sign only' => '-',
    'text after NUL' => "12\0" . '34',
    'float 1.9' => 1.9,
    'float -1.9' => -1.9,
    'float 2^62' => 2.0 ** 62,
    'float -2^63' => -(2.0 ** 63),
    'float 2^63' => 2.0 ** 63,
    'float -1e19' => -1e19,
    'NaN' => NAN,
    'infinity' => INF,
    'int max' => PHP_INT_MAX,
    'int min' => PHP_INT_MIN,
    'Bigint' => new Bigint(42),
    'null' => null,
    'true' => true,
    'array' => [1],
    'Smallint' => new Qor\Smallint(1),
];
foreach ($cases as $name => $value) {
    echo str_pad($name, 18), ' ', qor_try(fn() => (new Bigint($value))->value()), "\n";
}

// Bigint::__construct refuses a second argument and a missing one the engine's way.
echo qor_try(fn() => new Bigint()), "\n";
echo (new Bigint('5'))->value(), ' ', Bigint::min(), ' ', Bigint::max(), "\n";
?>
--EXPECTF--
max text           9223372036854775807
min text           -9223372036854775808
past max           Qor\Exception\RangeException: Value is too small or too big for bigint: '9223372036854775808'
past min           Qor\Exception\RangeException: Value is too small or too big for bigint: '-9223372036854775809'
far past max       Qor\Exception\RangeException: Value is too small or too big for bigint: '99999999999999999999999'
hex                16
negative hex       -16
binary             5
octal              15
plus               7
leading blank      7
double sign        Qor\Exception\InvalidArgumentException: Invalid integer value: '--5'
sign after plus    Qor\Exception\InvalidArgumentException: Invalid integer value: '+-5'
double prefix      Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '0x0x1f'
upper-case prefix  Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '0X1F'
octal eight        Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '08'
trailing letters   Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12abc'
trailing blank     Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12 '
empty              Qor\Exception\InvalidArgumentException: Invalid integer value: ''
prefix only        Qor\Exception\InvalidArgumentException: Invalid integer value: '0x'
sign only          Qor\Exception\InvalidArgumentException: Invalid integer value: '-'
text after NUL     Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12'
float 1.9          1
float -1.9         -1
float 2^62         4611686018427387904
float -2^63        -9223372036854775808
float 2^63         Qor\Exception\RangeException: Value is too big
float -1e19        Qor\Exception\RangeException: Value is too small
NaN                Qor\Exception\RangeException: Value of NaN or +/- infinity is not supported
infinity           Qor\Exception\RangeException: Value of NaN or +/- infinity is not supported
int max            9223372036854775807
int min            -9223372036854775808
Bigint             42
null               Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Bigint,  given
true               Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Bigint, 1 given
array              
Warning: Array to string conversion in %s on line %d
Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Bigint, Array given
Smallint           Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Bigint, an instance of Qor\Smallint given
ArgumentCountError: Qor\Bigint::__construct() expects exactly 1 argument, 0 given
5 -9223372036854775808 9223372036854775807
