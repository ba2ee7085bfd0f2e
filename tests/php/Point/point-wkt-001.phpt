--TEST--
Point, LineString, Polygon: WKT and display texts are written and read the same under a script's LC_NUMERIC locale
--SKIPIF--
<?php
if (!is_dir('/usr/share/i18n/locales') || !file_exists('/usr/share/i18n/locales/de_DE')) die('skip no de_DE locale source');
exec('command -v localedef', $out, $rc);
if ($rc !== 0) die('skip no localedef');
?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

// A locale with "," as the decimal point, compiled into the test's own directory.
$dir = qor_work_dir(__FILE__);
exec('localedef -i de_DE -f UTF-8 ' . escapeshellarg("$dir/de_DE.UTF-8") . ' 2>&1', $out, $rc);
putenv("LOCPATH=$dir");
var_dump(setlocale(LC_NUMERIC, 'de_DE.UTF-8'));
printf("%.1f\n", 1.5); // the C library now writes ","

$point = new Qor\Point(1.5, -0.25);
$line = new Qor\LineString('LINESTRING (0.5 1.5, 2.5e-3 -1e+20)');
$polygon = new Qor\Polygon('POLYGON ((0.5 0, 1.5 0, 1.5 1.5, 0.5 0))');
foreach ([$point, $line, $polygon] as $geometry) {
    $class = get_class($geometry);
    echo $geometry->wkt(), ' | ', $geometry, ' | reads back: ',
        var_export(new $class($geometry->wkt()) == $geometry, true), "\n";
}
echo qor_try(fn() => (string) new Qor\Point('POINT (1,5 2)')), "\n";
setlocale(LC_NUMERIC, 'C');
?>
--EXPECT--
string(11) "de_DE.UTF-8"
1,5
POINT (1.5 -0.25) | 1.5,-0.25 | reads back: true
LINESTRING (0.5 1.5, 0.0025000000000000001 -1e+20) | 0.5,1.5 to 0.0025000000000000001,-1e+20 | reads back: true
POLYGON ((0.5 0, 1.5 0, 1.5 1.5, 0.5 0)) | Exterior ring: 0.5,0 to 1.5,0 to 1.5,1.5 to 0.5,0 | reads back: true
Qor\Exception\InvalidArgumentException: Argument 1 must be valid WKT for a Point, 'POINT (1,5 2)' given
