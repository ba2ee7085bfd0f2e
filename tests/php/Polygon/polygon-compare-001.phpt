--TEST--
Polygon: order by ring count first, then ring by ring as line strings
--FILE--
<?php
$p = fn(string $wkt) => new Qor\Polygon($wkt);
$cases = [
    'same rings' => ['POLYGON ((0 0, 1 0, 1 1, 0 0))', 'POLYGON ((0 0, 1 0, 1 1, 0 0))'],
    'both empty' => ['POLYGON EMPTY', 'POLYGON ()'],
    'fewer rings' => ['POLYGON ((9 9, 9 9, 9 9, 9 9))', 'POLYGON ((0 0, 0 0, 0 0), (0 0, 0 0, 0 0))'],
    'first ring has fewer points' => ['POLYGON ((9 9, 9 9, 9 9))', 'POLYGON ((0 0, 0 0, 0 0, 0 0))'],
    'second ring decides' => ['POLYGON ((0 0, 1 0, 1 1), (0 0, 0 1, 1 1))', 'POLYGON ((0 0, 1 0, 1 1), (0 0, 0 2, 1 1))'],
];
foreach ($cases as $name => [$a, $b]) {
    printf("%-28s <=> %2d  == %s\n", $name, $p($a) <=> $p($b), var_export($p($a) == $p($b), true));
}
$ring = new Qor\LineString('LINESTRING (0 0, 1 0, 1 1, 0 0)');
var_dump(new Qor\Polygon($ring) == $p('POLYGON ((0 0, 1 0, 1 1, 0 0))'), new Qor\Polygon($ring) == $ring);
?>
--EXPECT--
same rings                   <=>  0  == true
both empty                   <=>  0  == true
fewer rings                  <=> -1  == false
first ring has fewer points  <=> -1  == false
second ring decides          <=> -1  == false
bool(true)
bool(false)
