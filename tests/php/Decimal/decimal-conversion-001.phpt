--TEST--
Decimal: toInt truncates and toDouble rounds from the exact value; both refuse what does not fit
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Decimal;

$texts = [
    '0.5', '30.0', '3', '-2.9', '0.1', '1e-400', '-1e-2000000000', '123456789.123456789',
    '2147483647', '2147483647.5', '-2147483648', '-2147483648.5', '2147483648', '1e10',
    '0.00000000000000000000000000000000000000000000000000001', '1e2147483647',
    '9007199254740993', '179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368',
    '1.7976931348623158e308',
    '-1.8e308',
];
foreach ($texts as $t) {
    $x = new Decimal($t);
    echo substr($t, 0, 24), ': ', var_export(qor_try(fn() => $x->toInt()), true), ' ',
        var_export(qor_try(fn() => $x->toDouble()), true), "\n";
}
$x = new Decimal('-7.5');
var_dump((int) $x, (float) $x, (bool) new Decimal(0));
?>
--EXPECT--
0.5: 0 0.5
30.0: 30 30.0
3: 3 3.0
-2.9: -2 -2.9
0.1: 0 0.1
1e-400: 0 0.0
-1e-2000000000: 0 -0.0
123456789.123456789: 123456789 123456789.12345679
2147483647: 2147483647 2147483647.0
2147483647.5: 'Qor\\Exception\\RangeException: Value is too big' 2147483647.5
-2147483648: -2147483648 -2147483648.0
-2147483648.5: 'Qor\\Exception\\RangeException: Value is too small' -2147483648.5
2147483648: 'Qor\\Exception\\RangeException: Value is too big' 2147483648.0
1e10: 'Qor\\Exception\\RangeException: Value is too big' 10000000000.0
0.0000000000000000000000: 0 1.0E-53
1e2147483647: 'Qor\\Exception\\RangeException: Value is too big' 'Qor\\Exception\\RangeException: Value is too big'
9007199254740993: 'Qor\\Exception\\RangeException: Value is too big' 9007199254740992.0
179769313486231570814527: 'Qor\\Exception\\RangeException: Value is too big' 1.7976931348623157E+308
1.7976931348623158e308: 'Qor\\Exception\\RangeException: Value is too big' 'Qor\\Exception\\RangeException: Value is too big'
-1.8e308: 'Qor\\Exception\\RangeException: Value is too small' 'Qor\\Exception\\RangeException: Value is too small'
int(-7)
float(-7.5)
bool(true)
