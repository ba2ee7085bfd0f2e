--TEST--
Graph\Result and Graph\ResultSet: "gremlin" rows become results of every kind (geometry text as geometry objects), with their accessors, iteration and errors; an unreadable or too-deep row fails the query without a crash
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

qor_sim_control('DELETE', '/rules');
qor_graph_rows('g.kinds()', [
    '{"result":null}', '{"result":true}', '{"result":1}', '{"result":2147483648}', '{"result":-5000000000}',
    '{"result":1.5}', '{"result":18446744073709551615}', '{"result":"POINT (1 2)"}', '{"result":"a\u0000b"}',
    '{"result":{"a":1,"b":[true],"7":"seven","a\u0000x":2}}', '{"result":[1,"x",null]}',
    '{"result":"LINESTRING (0 0, 1 1.5)"}', '{"result":"POLYGON ((0 0, 1 0, 1 1, 0 0))"}', '{"result":"POINT (1"}',
]);
$session = qor_sim_cluster()->build()->connect();
$set = $session->executeGraph('g.kinds()');
echo 'count ', $set->count(), "\n";
foreach ($set as $i => $result) {
    printf("%2d %-6s value=%s string=%s null=%d value?=%d bool=%d number=%d str=%d obj=%d arr=%d\n", $i,
        var_export($result->value() === null ? null : get_debug_type($result->value()), true),
        json_encode(is_array($result->value()) ? array_keys($result->value()) : $result->value()),
        json_encode(is_array($result->value()) ? null : (string) $result), $result->isNull(), $result->isValue(),
        $result->isBool(), $result->isNumber(), $result->isString(), $result->isObject(), $result->isArray());
}
var_dump($set[3]->asInt(), $set[5]->asDouble(), $set[2]->asBool(), $set[1]->asString());

$object = $set[9];
var_dump($object->count(), $object['a']->value(), $object['b']->isArray(), $object['c'], $object[7]->value(),
    $object['7'], isset($object['a']), isset($object[8]), $object["a\0x"]->value());
echo qor_try(fn() => $object[1.5]), "\n";
echo qor_try(fn() => $object[-1]), "\n";
foreach ($object as $key => $value) echo var_export($key, true), ' => ', get_class($value), "\n";
foreach ($set[10] as $key => $value) echo var_export($key, true), ' => ', json_encode($value->value()), "\n";
echo qor_try(fn() => $set[2]->count()), "\n";
echo qor_try(fn() => $set[2]['a']), "\n";
echo qor_try(fn() => $set[2]->rewind()), "\n";
echo qor_try(fn() => $object['a'] = 1), "\n";
echo qor_try(function () use ($object) { unset($object['a']); }), "\n";
// Geometry text becomes geometry objects, each read only by its own accessor.
var_dump(get_class($set[7]->asPoint()), get_class($set[11]->asLineString()), $set[11]->asString(), get_class($set[12]->asPolygon()), (string) $set[12]);
echo qor_try(fn() => $set[7]->asLineString()), "\n";
echo qor_try(fn() => $set[11]->asPolygon()), "\n";
echo qor_try(fn() => $set[12]->asPoint()), "\n";
echo qor_try(fn() => $set[13]->asPoint()), "\n";
echo qor_try(fn() => $set[2]->asEdge()), "\n";
echo qor_try(fn() => $set[10]->asVertex()), "\n";
echo qor_try(fn() => $set[9]->asPath()), "\n";

// The set: positions, first, immutability.
var_dump($set[14], $set->first()->isNull(), isset($set[13]), isset($set[14]));
echo qor_try(fn() => $set[-1]), "\n";
echo qor_try(fn() => $set['0']), "\n";
echo qor_try(fn() => $set[0] = 1), "\n";
echo qor_try(function () use ($set) { unset($set[0]); }), "\n";
echo qor_try(fn() => new Qor\Graph\Result()), "\n";
echo qor_try(fn() => new Qor\Graph\ResultSet()), "\n";
echo qor_try(fn() => clone $set), "\n";
var_dump($set == $session->executeGraph('g.kinds()'), $set[0] == $set[1]);

// A row that cannot be read (not JSON, no "result", nested past the limit) fails the query.
$deep = fn(int $n) => '{"result":' . str_repeat('[', $n) . str_repeat(']', $n) . '}';
$bad = ['not json', '{"other":1}', '[1]', $deep(1000), $deep(20000)];
foreach ($bad as $i => $row) {
    qor_graph_rows("g.bad$i()", ['{"result":1}', $row]);
    echo qor_try(fn() => $session->executeGraph("g.bad$i()")), "\n";
}
// 999 levels below the row's own object convert whole.
qor_graph_rows('g.deep()', [$deep(999)]);
$depth = 0;
for ($r = $session->executeGraph('g.deep()')[0]; $r->count() > 0; $r = $r[0]) $depth++;
var_dump($depth + 1);

// An empty answer.
qor_graph_rows('g.none()', []);
$empty = $session->executeGraph('g.none()');
var_dump($empty->count(), $empty->first(), $empty[0]);
$session->close();
?>
--EXPECT--
count 14
 0 NULL   value=null string="" null=1 value?=0 bool=0 number=0 str=0 obj=0 arr=0
 1 'bool' value=true string="1" null=0 value?=1 bool=1 number=0 str=0 obj=0 arr=0
 2 'int'  value=1 string="1" null=0 value?=1 bool=0 number=1 str=0 obj=0 arr=0
 3 'int'  value=2147483648 string="2147483648" null=0 value?=1 bool=0 number=1 str=0 obj=0 arr=0
 4 'int'  value=-5000000000 string="-5000000000" null=0 value?=1 bool=0 number=1 str=0 obj=0 arr=0
 5 'float' value=1.5 string="1.5" null=0 value?=1 bool=0 number=1 str=0 obj=0 arr=0
 6 'float' value=1.8446744073709552e+19 string="1.844674407371E+19" null=0 value?=1 bool=0 number=1 str=0 obj=0 arr=0
 7 'Qor\\Point' value={"x":1,"y":2} string="POINT (1 2)" null=0 value?=1 bool=0 number=0 str=1 obj=0 arr=0
 8 'string' value="a\u0000b" string="a\u0000b" null=0 value?=1 bool=0 number=0 str=1 obj=0 arr=0
 9 'array' value=["a","b",7,"a\u0000x"] string=null null=0 value?=0 bool=0 number=0 str=0 obj=1 arr=0
10 'array' value=[0,1,2] string=null null=0 value?=0 bool=0 number=0 str=0 obj=0 arr=1
11 'Qor\\LineString' value={"points":[{"x":0,"y":0},{"x":1,"y":1.5}]} string="LINESTRING (0 0, 1 1.5)" null=0 value?=1 bool=0 number=0 str=1 obj=0 arr=0
12 'Qor\\Polygon' value={"rings":[{"points":[{"x":0,"y":0},{"x":1,"y":0},{"x":1,"y":1},{"x":0,"y":0}]}]} string="POLYGON ((0 0, 1 0, 1 1, 0 0))" null=0 value?=1 bool=0 number=0 str=1 obj=0 arr=0
13 'string' value="POINT (1" string="POINT (1" null=0 value?=1 bool=0 number=0 str=1 obj=0 arr=0
int(2147483648)
float(1.5)
bool(true)
string(1) "1"
int(4)
int(1)
bool(true)
bool(false)
string(5) "seven"
bool(false)
bool(true)
bool(false)
int(2)
Qor\Exception\InvalidArgumentException: offset must be a positive integer or a string key, 1.5 given
Qor\Exception\InvalidArgumentException: offset must be a positive integer or a string key, -1 given
NULL => Qor\Graph\Result
NULL => Qor\Graph\Result
7 => Qor\Graph\Result
NULL => Qor\Graph\Result
0 => 1
1 => "x"
2 => null
Qor\Exception\DomainException: Graph result isn't an array or object
Qor\Exception\DomainException: Graph result isn't an array or object
Qor\Exception\DomainException: Graph result isn't an array or object
Qor\Exception\DomainException: Cannot overwrite a row at a given offset, rows are immutable.
Qor\Exception\DomainException: Cannot delete a row at a given offset, rows are immutable.
string(9) "Qor\Point"
string(14) "Qor\LineString"
string(23) "LINESTRING (0 0, 1 1.5)"
string(11) "Qor\Polygon"
string(30) "POLYGON ((0 0, 1 0, 1 1, 0 0))"
Qor\Exception\DomainException: Graph result isn't a line string
Qor\Exception\DomainException: Graph result isn't a polygon
Qor\Exception\DomainException: Graph result isn't a point
Qor\Exception\DomainException: Graph result isn't a point
Qor\Exception\DomainException: Graph result isn't an edge
Qor\Exception\DomainException: Graph result isn't a vertex
Qor\Exception\DomainException: Graph result isn't a path
bool(false)
bool(true)
bool(true)
bool(false)
Qor\Exception\InvalidArgumentException: offset must be a positive integer, -1 given
Qor\Exception\InvalidArgumentException: offset must be a positive integer, '0' given
Qor\Exception\DomainException: Cannot overwrite a row at a given offset, rows are immutable.
Qor\Exception\DomainException: Cannot delete a row at a given offset, rows are immutable.
Error: Call to private Qor\Graph\Result::__construct() from global scope
Error: Call to private Qor\Graph\ResultSet::__construct() from global scope
Error: Trying to clone an uncloneable object of class Qor\Graph\ResultSet
bool(true)
bool(true)
Qor\Exception\RuntimeException: Result set doesn't contain a result at the current position.
Qor\Exception\RuntimeException: Result set doesn't contain a result at the current position.
Qor\Exception\RuntimeException: Result set doesn't contain a result at the current position.
Qor\Exception\RuntimeException: Result set doesn't contain a result at the current position.
Qor\Exception\RuntimeException: Result set doesn't contain a result at the current position.
int(999)
int(0)
NULL
bool(false)
