--TEST--
Point, LineString, Polygon: written through prepared and simple INSERTs and read back equal; refused binds; malformed server values
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

const POINT = 'org.apache.cassandra.db.marshal.PointType';
const LINE = 'org.apache.cassandra.db.marshal.LineStringType';
const POLYGON = 'org.apache.cassandra.db.marshal.PolygonType';

function error_of(Throwable $e): string
{
    return get_class($e) . ': ' . $e->getMessage() . ' (' . dechex($e->getCode()) . ')';
}

$session = qor_sim_cluster()->build()->connect();
$session->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS php_geometry WITH "
    . "replication = {'class': 'SimpleStrategy', 'replication_factor': 1}"));
$session->execute(new Qor\SimpleStatement("CREATE TABLE IF NOT EXISTS php_geometry.shapes "
    . "(k int PRIMARY KEY, p '" . POINT . "', l '" . LINE . "', y '" . POLYGON . "', o 'com.example.OtherType')"));
$insert = $session->prepare('INSERT INTO php_geometry.shapes (k, p, l, y) VALUES (?, ?, ?, ?)');
$named = $session->prepare('INSERT INTO php_geometry.shapes (k, p, l, y) VALUES (:k, :p, :l, :y)');
$simple = new Qor\SimpleStatement('INSERT INTO php_geometry.shapes (k, p, l, y) VALUES (?, ?, ?, ?)');
$select = $session->prepare('SELECT p, l, y FROM php_geometry.shapes WHERE k = ?');

$rows = [
    'small numbers' => [new Qor\Point(1, 2.5), new Qor\LineString('LINESTRING (0 0, 1 1)'),
        new Qor\Polygon('POLYGON ((0 0, 1 0, 1 1, 0 0))')],
    'seventeen digits' => [new Qor\Point(0.1, -1 / 3), new Qor\LineString('LINESTRING (0.1 0.2, 1e300 -1e-300, 5 5)'),
        new Qor\Polygon('POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1), (3 3, 3.5 3, 3.5 3.5, 3 3))')],
    'empty geometries' => [new Qor\Point(0, 0), new Qor\LineString(), new Qor\Polygon()],
    'a ring of no points' => [new Qor\Point(-0.5, 7), new Qor\LineString('LINESTRING ()'),
        new Qor\Polygon('POLYGON ((), (0 0, 1 0, 1 1, 0 0))')],
    'built from objects' => [new Qor\Point(3, 4), new Qor\LineString(new Qor\Point(1, 2), new Qor\Point(3, 4)),
        new Qor\Polygon(new Qor\LineString(new Qor\Point(0, 0), new Qor\Point(2, 0), new Qor\Point(2, 2)))],
];
$k = 0;
foreach ($rows as $name => [$p, $l, $y]) {
    foreach (['by index' => [$insert, [$k, $p, $l, $y]], 'by name' => [$named, ['k' => $k + 1, 'p' => $p, 'l' => $l, 'y' => $y]],
        'simple' => [$simple, [$k + 2, $p, $l, $y]]] as $how => [$statement, $arguments]) {
        $session->execute($statement, new Qor\ExecutionOptions(['arguments' => $arguments]));
    }
    $same = [];
    foreach ([$k, $k + 1, $k + 2] as $key) {
        $row = $session->execute($select, new Qor\ExecutionOptions(['arguments' => [$key]]))->first();
        $same[] = ($row['p'] == $p && $row['l'] == $l && $row['y'] == $y
            && get_class($row['p']) === Qor\Point::class && $row['y']->wkt() === $y->wkt()) ? 'equal' : 'DIFFERENT';
    }
    echo str_pad($name, 22), implode(' ', $same), '  ', $row['y']->wkt(), "\n";
    $k += 3;
}

// A null geometry reads as null.
$session->execute($insert, new Qor\ExecutionOptions(['arguments' => [100, null, null, null]]));
var_dump($session->execute($select, new Qor\ExecutionOptions(['arguments' => [100]]))->first());

// Binds the driver refuses: nothing is sent.
$refused = [
    'a line string for the point' => [$insert, [101, new Qor\LineString(), null, null]],
    'a point for the polygon by name' => [$named, ['k' => 101, 'p' => null, 'l' => null, 'y' => new Qor\Point(1, 1)]],
    'a line string of one point' => [$insert, [101, null, new Qor\LineString('LINESTRING (1 2)'), null]],
    'a ring of two points' => [$insert, [101, null, null, new Qor\Polygon('POLYGON ((0 0, 1 1))')]],
    'a ring of two points by name' => [$named, ['k' => 101, 'p' => null, 'l' => null,
        'y' => new Qor\Polygon('POLYGON ((0 0, 1 0, 1 1), (0 0, 1 1))')]],
    'a point for the int key' => [$insert, [new Qor\Point(1, 1), null, null, null]],
];
foreach ($refused as $name => [$statement, $arguments]) {
    try {
        $session->execute($statement, new Qor\ExecutionOptions(['arguments' => $arguments]));
        echo str_pad($name, 46), "bound\n";
    } catch (Throwable $e) {
        echo str_pad($name, 46), error_of($e), "\n";
    }
}
var_dump($session->execute($select, new Qor\ExecutionOptions(['arguments' => [101]]))->count());

// Values the server holds that are no geometry of their column: written as blobs through a
// simple statement, which sends the bytes unchecked.
$malformed = [
    'point of 20 bytes' => ['p', '0101000000000000000000f03f00000000000000'],
    'point with type code 2' => ['p', '0102000000000000000000f03f0000000000000040'],
    'point in big-endian' => ['p', '00000000013ff00000000000004000000000000000'],
    'point with extra bytes' => ['p', '0101000000000000000000f03f0000000000000040ff'],
    'line string of 8 bytes' => ['l', '0102000000000000'],
    'line string cut short' => ['l', '010200000002000000000000000000000000000000000000000000f03f'],
    'line string in big-endian' => ['l', '00' . '00000002' . '00000002' . '3ff0000000000000'
        . '4000000000000000' . '4008000000000000' . '4010000000000000'],
    'polygon with byte order 2' => ['y', '020300000000000000'],
    'polygon whose 2nd ring is cut' => ['y', '01030000000200000003000000' . str_repeat('00', 48) . '04000000' . str_repeat('00', 48)],
    'polygon in big-endian' => ['y', '00000000030000000100000003' . '3ff0000000000000' . '4000000000000000'
        . '4008000000000000' . '4010000000000000' . '4014000000000000' . '4018000000000000'],
];
$raw = new Qor\SimpleStatement('INSERT INTO php_geometry.shapes (k, p, l, y) VALUES (?, ?, ?, ?)');
$key = 200;
foreach ($malformed as $name => [$column, $hex]) {
    $arguments = [$key, null, null, null];
    $arguments[['p' => 1, 'l' => 2, 'y' => 3][$column]] = new Qor\Blob(hex2bin($hex));
    $session->execute($raw, new Qor\ExecutionOptions(['arguments' => $arguments]));
    try {
        $value = $session->execute(new Qor\SimpleStatement("SELECT $column FROM php_geometry.shapes WHERE k = $key"))
            ->first()[$column];
        echo str_pad($name, 30), get_class($value), ' ', $value->wkt(), "\n";
    } catch (Throwable $e) {
        echo str_pad($name, 30), error_of($e), "\n";
    }
    $key++;
}
$session->execute(new Qor\SimpleStatement(
    "INSERT INTO php_geometry.shapes (k, o) VALUES (300, 0x0102)"));
try {
    $session->execute(new Qor\SimpleStatement('SELECT o FROM php_geometry.shapes WHERE k = 300'));
} catch (Throwable $e) {
    echo error_of($e), "\n";
}
$session->close();
?>
--EXPECT--
small numbers         equal equal equal  POLYGON ((0 0, 1 0, 1 1, 0 0))
seventeen digits      equal equal equal  POLYGON ((0 0, 4 0, 4 4, 0 4, 0 0), (1 1, 2 1, 2 2, 1 1), (3 3, 3.5 3, 3.5 3.5, 3 3))
empty geometries      equal equal equal  POLYGON EMPTY
a ring of no points   equal equal equal  POLYGON (EMPTY, (0 0, 1 0, 1 1, 0 0))
built from objects    equal equal equal  POLYGON ((0 0, 2 0, 2 2))
array(3) {
  ["p"]=>
  NULL
  ["l"]=>
  NULL
  ["y"]=>
  NULL
}
a line string for the point                   Qor\Exception\InvalidArgumentException: Invalid value type (100000d)
a point for the polygon by name               Qor\Exception\InvalidArgumentException: Invalid value type (100000d)
a line string of one point                    Qor\Exception\RuntimeException: Invalid state (1000020)
a ring of two points                          Qor\Exception\RuntimeException: Invalid state (1000020)
a ring of two points by name                  Qor\Exception\RuntimeException: Invalid state (1000020)
a point for the int key                       Qor\Exception\InvalidArgumentException: Invalid value type (100000d)
int(0)
point of 20 bytes             Qor\Exception\RuntimeException: Not enough data (100001f)
point with type code 2        Qor\Exception\RuntimeException: Invalid data (100001e)
point in big-endian           Qor\Point POINT (1 2)
point with extra bytes        Qor\Point POINT (1 2)
line string of 8 bytes        Qor\Exception\RuntimeException: Not enough data (100001f)
line string cut short         Qor\Exception\RuntimeException: Not enough data (100001f)
line string in big-endian     Qor\LineString LINESTRING (1 2, 3 4)
polygon with byte order 2     Qor\Exception\RuntimeException: Invalid data (100001e)
polygon whose 2nd ring is cut Qor\Exception\RuntimeException: Not enough data (100001f)
polygon in big-endian         Qor\Polygon POLYGON ((1 2, 3 4, 5 6))
Qor\Exception\RuntimeException: Unable to to construct unsupported custom type com.example.OtherType (0)
