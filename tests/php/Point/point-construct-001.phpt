--TEST--
Point: construction from numbers and from WKT, coordinates, WKT and display texts, its cached Type
--FILE--
<?php
require __DIR__ . '/../common.inc';

function show(Qor\Point $p): string
{
    return sprintf('x=%s y=%s wkt=[%s] text=[%s]', var_export($p->x(), true),
        var_export($p->y(), true), $p->wkt(), $p);
}

$cases = [
    'int and float' => [1, 2.5],
    'negative floats' => [-0.5, -1e20],
    'tenths keep 17 digits' => [0.1, 1 / 3],
    'large int' => [PHP_INT_MAX, 0],
    'wkt' => ['POINT (1 2.5)'],
    'wkt without blank' => ['POINT(1 2)'],
    'wkt with blanks and tabs' => [" \tPOINT\t( +5 -.5 ) "],
    'wkt exponents' => ['POINT (1.5e10 5E-3)'],
    'wkt adjacent signed numbers' => ['POINT (1-2)'],
    'one number' => [1],
    'three numbers' => [1, 2, 3],
    'no argument' => [],
    'string for x' => ['1', 2],
    'null for y' => [1, null],
    'object for y' => [1, new Qor\Bigint(2)],
    'lower-case keyword' => ['point (1 2)'],
    'point empty' => ['POINT EMPTY'],
    'stops after y' => ['POINT (1 2'],
    'text after the point' => ['POINT (1 2) x'],
    'line feed' => ["POINT (1\n2)"],
    'one coordinate' => ['POINT (1)'],
    'line string text' => ['LINESTRING (1 2, 3 4)'],
];
foreach ($cases as $name => $args) {
    echo str_pad($name, 28), qor_try(fn() => show(new Qor\Point(...$args))), "\n";
}

// A failed construction leaves the point as it was.
$p = new Qor\Point(3, 4);
echo qor_try(fn() => $p->__construct('POINT (1 x)')), ' / ', show($p), "\n";

$p = new Qor\Point(1, 2.5);
var_dump($p, $p instanceof Qor\Custom, $p instanceof Qor\Value);
echo qor_try(fn() => $p->x(1)), "\n";
echo qor_try(fn() => clone $p), "\n";

// One Type object per request, with the point's class name; type() ignores arguments.
$type = $p->type();
var_dump($type === (new Qor\Point(0, 0))->type('ignored'), get_class($type), (string) $type);
var_dump(in_array('point', Qor\Testing\typeCacheSlots(), true));
?>
--EXPECTF--
int and float               x=1.0 y=2.5 wkt=[POINT (1 2.5)] text=[1,2.5]
negative floats             x=-0.5 y=-1.0E+20 wkt=[POINT (-0.5 -1e+20)] text=[-0.5,-1e+20]
tenths keep 17 digits       x=0.1 y=0.3333333333333333 wkt=[POINT (0.10000000000000001 0.33333333333333331)] text=[0.10000000000000001,0.33333333333333331]
large int                   x=9.223372036854776E+18 y=0.0 wkt=[POINT (9.2233720368547758e+18 0)] text=[9.2233720368547758e+18,0]
wkt                         x=1.0 y=2.5 wkt=[POINT (1 2.5)] text=[1,2.5]
wkt without blank           x=1.0 y=2.0 wkt=[POINT (1 2)] text=[1,2]
wkt with blanks and tabs    x=5.0 y=-0.5 wkt=[POINT (5 -0.5)] text=[5,-0.5]
wkt exponents               x=15000000000.0 y=0.005 wkt=[POINT (15000000000 0.0050000000000000001)] text=[15000000000,0.0050000000000000001]
wkt adjacent signed numbers x=1.0 y=-2.0 wkt=[POINT (1 -2)] text=[1,-2]
one number                  BadFunctionCallException: A Point may only be constructed with 1 string argument (WKT) or 2 numbers (x,y)
three numbers               BadFunctionCallException: A Point may only be constructed with 1 string argument (WKT) or 2 numbers (x,y)
no argument                 BadFunctionCallException: A Point may only be constructed with 1 string argument (WKT) or 2 numbers (x,y)
string for x                Qor\Exception\InvalidArgumentException: Argument 1 must be a long or a double, '1' given
null for y                  Qor\Exception\InvalidArgumentException: Argument 2 must be a long or a double,  given
object for y                Qor\Exception\InvalidArgumentException: Argument 2 must be a long or a double, an instance of Qor\Bigint given
lower-case keyword          Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'point (1 2)' given
point empty                 Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT EMPTY' given
stops after y               Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1 2' given
text after the point        Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1 2) x' given
line feed                   Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1
2)' given
one coordinate              Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1)' given
line string text            Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'LINESTRING (1 2, 3 4)' given
Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1 x)' given / x=3.0 y=4.0 wkt=[POINT (3 4)] text=[3,4]
object(Qor\Point)#%d (2) {
  ["x"]=>
  float(1)
  ["y"]=>
  float(2.5)
}
bool(true)
bool(true)
ArgumentCountError: Qor\Point::x() expects exactly 0 arguments, 1 given
Error: Trying to clone an uncloneable object of class Qor\Point
bool(true)
string(15) "Qor\Type\Custom"
string(41) "org.apache.cassandra.db.marshal.PointType"
bool(true)
