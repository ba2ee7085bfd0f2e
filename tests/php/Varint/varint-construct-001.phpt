--TEST--
Varint: construction from ints, floats, text of any length and Varints, and the refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Varint;

$cases = [
    'int min' => PHP_INT_MIN,
    'long text' => '-123456789012345678901234567890',
    'hex' => '0x1F',
    'upper-case prefix' => '0X1F',
    'binary' => '-0b11',
    'octal' => '017',
    'octal eight' => '08',
    'leading blank' => ' 12',
    'blank inside' => '1 2',
    'double sign' => '--5',
    'double prefix' => '0x0x1f',
    'sign after prefix' => '0x-1',
    'empty' => '',
    'letters' => 'abc',
    'text after NUL' => "12\0" . '3',
    'float 2.9' => 2.9,
    'float -2.9' => -2.9,
    'float 1e30' => 1e30,
    'NaN' => NAN,
    'infinity' => INF,
    'Varint' => new Varint('99'),
    'Bigint' => new Qor\Bigint(1),
    'null' => null,
];
foreach ($cases as $name => $value) {
    echo str_pad($name, 17), ' ', qor_try(fn() => (new Varint($value))->value()), "\n";
}
?>
--EXPECT--
int min           -9223372036854775808
long text         -123456789012345678901234567890
hex               31
upper-case prefix Qor\Exception\InvalidArgumentException: Invalid integer value: '0X1F', base: 8
binary            -3
octal             15
octal eight       Qor\Exception\InvalidArgumentException: Invalid integer value: '08', base: 8
leading blank     12
blank inside      12
double sign       Qor\Exception\InvalidArgumentException: Invalid integer value: '--5', base: 10
double prefix     Qor\Exception\InvalidArgumentException: Invalid integer value: '0x0x1f', base: 16
sign after prefix Qor\Exception\InvalidArgumentException: Invalid integer value: '0x-1', base: 16
empty             Qor\Exception\InvalidArgumentException: Invalid integer value: '', base: 10
letters           Qor\Exception\InvalidArgumentException: Invalid integer value: 'abc', base: 10
text after NUL    Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '12'
float 2.9         2
float -2.9        -2
float 1e30        1000000000000000019884624838656
NaN               Qor\Exception\InvalidArgumentException: Value of NaN or +/- infinity is not supported
infinity          Qor\Exception\InvalidArgumentException: Value of NaN or +/- infinity is not supported
Varint            99
Bigint            Qor\Exception\InvalidArgumentException: value must be a long, double, numeric string or a Qor\Varint instance, an instance of Qor\Bigint given
null              Qor\Exception\InvalidArgumentException: value must be a long, double, numeric string or a Qor\Varint instance,  given
