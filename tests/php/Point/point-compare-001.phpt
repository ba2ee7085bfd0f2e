--TEST--
Point: order by x then y, NaN never equal, other classes unequal; equal points hash alike
--FILE--
<?php
$p = fn($x, $y) => new Qor\Point($x, $y);
$nan = NAN;
$cases = [
    'equal' => [$p(1, 2), $p(1, 2)],
    'int and float coordinates equal' => [$p(1, 2), $p(1.0, 2.0)],
    'from WKT equals from numbers' => [new Qor\Point('POINT (1 2.5)'), $p(1, 2.5)],
    'smaller x' => [$p(0, 9), $p(1, 0)],
    'greater x' => [$p(2, 0), $p(1, 9)],
    'same x, smaller y' => [$p(1, 1), $p(1, 2)],
    'same x, greater y' => [$p(1, 3), $p(1, 2)],
    'NaN x against a number' => [$p($nan, 0), $p(1, 0)],
    'number against NaN x' => [$p(1, 0), $p($nan, 0)],
    'NaN against NaN' => [$p($nan, 0), $p($nan, 0)],
    '-0.0 and 0.0' => [$p(-0.0, 0), $p(0.0, 0)],
];
foreach ($cases as $name => [$a, $b]) {
    printf("%-32s <=> %2d  == %s  order %2d\n", $name, $a <=> $b, var_export($a == $b, true),
        Qor\Testing\compareValues($a, $b));
}
// Objects of other classes are never equal to a point.
var_dump($p(0, 0) == new Qor\LineString(), $p(0, 0) == new Qor\Bigint(0));
// The module's value hash: points that compare equal hash alike.
var_dump(Qor\Testing\valueHash($p(1, 2)) === Qor\Testing\valueHash(new Qor\Point('POINT (1 2)')));
?>
--EXPECT--
equal                            <=>  0  == true  order  0
int and float coordinates equal  <=>  0  == true  order  0
from WKT equals from numbers     <=>  0  == true  order  0
smaller x                        <=> -1  == false  order -1
greater x                        <=>  1  == false  order  1
same x, smaller y                <=> -1  == false  order -1
same x, greater y                <=>  1  == false  order  1
NaN x against a number           <=>  1  == false  order  1
number against NaN x             <=>  1  == false  order  1
NaN against NaN                  <=>  1  == false  order  1
-0.0 and 0.0                     <=>  0  == true  order  0
bool(false)
bool(false)
bool(true)
