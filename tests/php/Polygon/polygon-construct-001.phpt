--TEST--
Polygon: construction from WKT and from rings, its rings, WKT and display texts, refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';

function show(Qor\Polygon $p): string
{
    $counts = array_map(fn($r) => count($r->points()), $p->rings());
    return sprintf("rings [%s] wkt=[%s] text=[%s]", implode(' ', $counts), $p->wkt(),
        str_replace("\n", '\n', (string) $p));
}

$square = new Qor\LineString('LINESTRING (0 0, 4 0, 4 4, 0 4, 0 0)');
$hole = new Qor\LineString('LINESTRING (1 1, 2 1, 2 2, 1 1)');
$cases = [
    'no argument' => [],
    'one ring' => [$square],
    'two rings' => [$square, $hole],
    'three rings' => [$square, $hole, $hole],
    'wkt empty' => ['POLYGON EMPTY'],
    'wkt empty parentheses' => ['POLYGON ()'],
    'wkt two rings' => ['POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1))'],
    'wkt without blanks' => ['POLYGON((0 0,1 0,1 1,0 0))'],
    'wkt ring of no points first' => ['POLYGON ((), (0 0, 1 0, 1 1, 0 0))'],
    'wkt ring of one point' => ['POLYGON ((1 2))'],
    'two-point line string' => [new Qor\LineString(new Qor\Point(0, 0), new Qor\Point(1, 1))],
    'point' => [new Qor\Point(0, 0)],
    'ring then empty line string' => [$square, new Qor\LineString()],
    'one number' => [5],
    'wkt among rings' => [$square, 'POLYGON EMPTY'],
    'missing ring parentheses' => ['POLYGON (0 0, 1 0, 1 1, 0 0)'],
    'trailing comma' => ['POLYGON ((0 0, 1 0, 1 1, 0 0),)'],
    'unclosed polygon' => ['POLYGON ((0 0, 1 0, 1 1, 0 0)'],
    'lower-case keyword' => ['polygon ((0 0, 1 0, 1 1, 0 0))'],
    'line string text' => ['LINESTRING (0 0, 1 1)'],
];
foreach ($cases as $name => $args) {
    echo str_pad($name, 28), qor_try(fn() => show(new Qor\Polygon(...$args))), "\n";
}

$polygon = new Qor\Polygon($square, $hole);
echo $polygon, "\n";
var_dump($polygon->exteriorRing() === $square, $polygon->ring(0) === $polygon->exteriorRing(),
    $polygon->ring(1) === $hole, $polygon->ring(2), $polygon->interiorRings() === [$hole],
    (new Qor\Polygon())->exteriorRing(), (new Qor\Polygon())->interiorRings(),
    (new Qor\Polygon($square))->interiorRings());
var_dump($polygon->type() === (new Qor\Polygon())->type(), (string) $polygon->type());
var_dump(count((array) $polygon), array_keys((array) $polygon));
echo qor_try(fn() => clone $polygon), "\n";
?>
--EXPECT--
no argument                 rings [] wkt=[POLYGON EMPTY] text=[]
one ring                    rings [5] wkt=[POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0))] text=[Exterior ring: 0,0 to 4,0 to 4,4 to 0,4 to 0,0]
two rings                   rings [5 4] wkt=[POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1))] text=[Exterior ring: 0,0 to 4,0 to 4,4 to 0,4 to 0,0\nInterior rings:\n    1,1 to 2,1 to 2,2 to 1,1]
three rings                 rings [5 4 4] wkt=[POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1), (1 1, 2 1, 2 2, 1 1))] text=[Exterior ring: 0,0 to 4,0 to 4,4 to 0,4 to 0,0\nInterior rings:\n    1,1 to 2,1 to 2,2 to 1,1\n    1,1 to 2,1 to 2,2 to 1,1]
wkt empty                   rings [] wkt=[POLYGON EMPTY] text=[]
wkt empty parentheses       rings [] wkt=[POLYGON EMPTY] text=[]
wkt two rings               rings [5 4] wkt=[POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1))] text=[Exterior ring: 0,0 to 4,0 to 4,4 to 0,4 to 0,0\nInterior rings:\n    1,1 to 2,1 to 2,2 to 1,1]
wkt without blanks          rings [4] wkt=[POLYGON ((0 0, 1 0, 1 1, 0 0))] text=[Exterior ring: 0,0 to 1,0 to 1,1 to 0,0]
wkt ring of no points first rings [0 4] wkt=[POLYGON (EMPTY, (0 0, 1 0, 1 1, 0 0))] text=[Exterior ring: \nInterior rings:\n    0,0 to 1,0 to 1,1 to 0,0]
wkt ring of one point       rings [1] wkt=[POLYGON ((1 2))] text=[Exterior ring: 1,2]
two-point line string       Qor\Exception\InvalidArgumentException: Argument 1 must be a Qor\LineString with at least three points, an instance of Qor\LineString given
point                       Qor\Exception\InvalidArgumentException: Argument 1 must be an instance of Qor\LineString, an instance of Qor\Point given
ring then empty line string Qor\Exception\InvalidArgumentException: Argument 2 must be a Qor\LineString with at least three points, an instance of Qor\LineString given
one number                  Qor\Exception\InvalidArgumentException: Argument 1 must be an instance of Qor\LineString, 5 given
wkt among rings             Qor\Exception\InvalidArgumentException: Argument 2 must be an instance of Qor\LineString, 'POLYGON EMPTY' given
missing ring parentheses    Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Polygon, 'POLYGON (0 0, 1 0, 1 1, 0 0)' given
trailing comma              Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Polygon, 'POLYGON ((0 0, 1 0, 1 1, 0 0),)' given
unclosed polygon            Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Polygon, 'POLYGON ((0 0, 1 0, 1 1, 0 0)' given
lower-case keyword          Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Polygon, 'polygon ((0 0, 1 0, 1 1, 0 0))' given
line string text            Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Polygon, 'LINESTRING (0 0, 1 1)' given
Exterior ring: 0,0 to 4,0 to 4,4 to 0,4 to 0,0
Interior rings:
    1,1 to 2,1 to 2,2 to 1,1
bool(true)
bool(true)
bool(true)
NULL
bool(true)
NULL
array(0) {
}
array(0) {
}
bool(true)
string(43) "org.apache.cassandra.db.marshal.PolygonType"
int(1)
array(1) {
  [0]=>
  string(5) "rings"
}
Error: Trying to clone an uncloneable object of class Qor\Polygon
