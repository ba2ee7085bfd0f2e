--TEST--
LineString: construction from WKT and from points, its points, WKT and display texts, refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';

function show(Qor\LineString $l): string
{
    return sprintf('%d points wkt=[%s] text=[%s]', count($l->points()), $l->wkt(), $l);
}

$a = new Qor\Point(0, 0);
$b = new Qor\Point(1, 0.5);
$cases = [
    'no argument' => [],
    'two points' => [$a, $b],
    'three points, one twice' => [$a, $b, $a],
    'wkt empty' => ['LINESTRING EMPTY'],
    'wkt empty parentheses' => ['LINESTRING ()'],
    'wkt two pairs' => ['LINESTRING (0 0, 1 0.5)'],
    'wkt blanks, tabs, no blanks' => ["\tLINESTRING(0 0,1 1 ,\t2 -2) "],
    'wkt one point' => ['LINESTRING (1 2)'],
    'one point object' => [$a],
    'one number' => [1],
    'point, point, polygon' => [$a, $b, new Qor\Polygon()],
    'point and WKT text' => [$a, 'POINT (1 2)'],
    'trailing comma' => ['LINESTRING (0 0, 1 1,)'],
    'missing comma' => ['LINESTRING (0 0 1 1)'],
    'missing parenthesis' => ['LINESTRING (0 0, 1 1'],
    'lower-case keyword' => ['linestring (0 0, 1 1)'],
    'text after the line string' => ['LINESTRING (0 0, 1 1) LINESTRING'],
    'point text' => ['POINT (1 2)'],
];
foreach ($cases as $name => $args) {
    echo str_pad($name, 28), qor_try(fn() => show(new Qor\LineString(...$args))), "\n";
}

$line = new Qor\LineString($a, $b);
var_dump($line->point(1) === $b, $line->point(5), $line->point(-1), $line->points() === [$a, $b]);
var_dump($line->type() === (new Qor\LineString())->type(), (string) $line->type());

// The points handed out are a copy to the script: changing it changes nothing inside, and a second
// constructor call appends to the line string's own array only.
$points = $line->points();
$points[] = new Qor\Point(9, 9);
$view = (array) $line;
$line->__construct(new Qor\Point(2, 2), new Qor\Point(3, 3));
echo show($line), ' / script copy ', count($points), ' / earlier view ', count($view['points']), "\n";
$failed = new Qor\LineString($a, $b);
echo qor_try(fn() => $failed->__construct($a, 5)), ' / ', show($failed), "\n";
var_dump(new Qor\LineString('LINESTRING (1 2, 3 4)'));
echo qor_try(fn() => clone $line), "\n";
?>
--EXPECTF--
no argument                 0 points wkt=[LINESTRING EMPTY] text=[]
two points                  2 points wkt=[LINESTRING (0 0, 1 0.5)] text=[0,0 to 1,0.5]
three points, one twice     3 points wkt=[LINESTRING (0 0, 1 0.5, 0 0)] text=[0,0 to 1,0.5 to 0,0]
wkt empty                   0 points wkt=[LINESTRING EMPTY] text=[]
wkt empty parentheses       0 points wkt=[LINESTRING EMPTY] text=[]
wkt two pairs               2 points wkt=[LINESTRING (0 0, 1 0.5)] text=[0,0 to 1,0.5]
wkt blanks, tabs, no blanks 3 points wkt=[LINESTRING (0 0, 1 1, 2 -2)] text=[0,0 to 1,1 to 2,-2]
wkt one point               1 points wkt=[LINESTRING (1 2)] text=[1,2]
one point object            BadFunctionCallException: A line-string must have at least two points or be empty
one number                  BadFunctionCallException: A line-string must have at least two points or be empty
point, point, polygon       Qor\Exception\InvalidArgumentException: Argument 3 must be an instance of Qor\Point, an instance of Qor\Polygon given
point and WKT text          Qor\Exception\InvalidArgumentException: Argument 2 must be an instance of Qor\Point, 'POINT (1 2)' given
trailing comma              Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'LINESTRING (0 0, 1 1,)' given
missing comma               Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'LINESTRING (0 0 1 1)' given
missing parenthesis         Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'LINESTRING (0 0, 1 1' given
lower-case keyword          Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'linestring (0 0, 1 1)' given
text after the line string  Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'LINESTRING (0 0, 1 1) LINESTRING' given
point text                  Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a LineString, 'POINT (1 2)' given
bool(true)
NULL
NULL
bool(true)
bool(true)
string(46) "org.apache.cassandra.db.marshal.LineStringType"
4 points wkt=[LINESTRING (0 0, 1 0.5, 2 2, 3 3)] text=[0,0 to 1,0.5 to 2,2 to 3,3] / script copy 3 / earlier view 2
Qor\Exception\InvalidArgumentException: Argument 2 must be an instance of Qor\Point, 5 given / 2 points wkt=[LINESTRING (0 0, 1 0.5)] text=[0,0 to 1,0.5]
object(Qor\LineString)#%d (1) {
  ["points"]=>
  array(2) {
    [0]=>
    object(Qor\Point)#%d (2) {
      ["x"]=>
      float(1)
      ["y"]=>
      float(2)
    }
    [1]=>
    object(Qor\Point)#%d (2) {
      ["x"]=>
      float(3)
      ["y"]=>
      float(4)
    }
  }
}
Error: Trying to clone an uncloneable object of class Qor\LineString
