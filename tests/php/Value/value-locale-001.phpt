--TEST--
Value: number text is read and written the same under a script's LC_NUMERIC locale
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

foreach ([14, -1] as $precision) {
    ini_set('precision', $precision);
    $f = new Qor\Float('1.5');
    echo $f, ' ', new Qor\Float('-2.5e-3'), ' ', qor_try(fn() => (string) new Qor\Float('1,5')), "\n";
}
ini_set('precision', 14);
$d = new Qor\Decimal('1234.5678');
echo $d, ' ', var_export($d->toDouble(), true), ' ', new Qor\Decimal(0.25), "\n";
setlocale(LC_NUMERIC, 'C');
?>
--EXPECT--
string(11) "de_DE.UTF-8"
1,5
1.50000000000000 -0.00249999994412 Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '1,5'
1.5 -0.0025 Qor\Exception\InvalidArgumentException: Invalid characters were found in value: '1,5'
1234.5678 1234.5678 0.25
