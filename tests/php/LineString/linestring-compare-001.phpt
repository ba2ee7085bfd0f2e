--TEST--
LineString: order by point count first, then point by point
--FILE--
<?php
$l = fn(string $wkt) => new Qor\LineString($wkt);
$cases = [
    'same points' => ['LINESTRING (0 0, 1 1)', 'LINESTRING (0 0, 1 1)'],
    'both empty' => ['LINESTRING EMPTY', 'LINESTRING ()'],
    'fewer points, greater coordinates' => ['LINESTRING (9 9, 9 9)', 'LINESTRING (0 0, 0 0, 0 0)'],
    'more points' => ['LINESTRING (0 0, 0 0, 0 0)', 'LINESTRING (9 9, 9 9)'],
    'first point decides' => ['LINESTRING (0 5, 9 9)', 'LINESTRING (1 0, 0 0)'],
    'second point decides' => ['LINESTRING (0 0, 1 2)', 'LINESTRING (0 0, 1 1)'],
    'same points in another order' => ['LINESTRING (1 1, 0 0)', 'LINESTRING (0 0, 1 1)'],
];
foreach ($cases as $name => [$a, $b]) {
    printf("%-34s <=> %2d  == %s\n", $name, $l($a) <=> $l($b), var_export($l($a) == $l($b), true));
}
// Built from objects or read from text: the same line string.
var_dump(new Qor\LineString(new Qor\Point(0, 0), new Qor\Point(1, 1)) == $l('LINESTRING (0 0, 1 1)'));
var_dump(new Qor\LineString() == new Qor\Polygon());
?>
--EXPECT--
same points                        <=>  0  == true
both empty                         <=>  0  == true
fewer points, greater coordinates  <=> -1  == false
more points                        <=>  1  == false
first point decides                <=> -1  == false
second point decides               <=>  1  == false
same points in another order       <=>  1  == false
bool(true)
bool(false)
