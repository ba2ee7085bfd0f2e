--TEST--
Session: executeGraph sends every kind of PHP argument as JSON (ints whole, past 2^32 too), the graph options in the payload and the client timestamp; the simulator shows what it received
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

qor_sim_control('DELETE', '/rules');
qor_graph_rows('g.V().count()', ['{"result":1}']);

function sent(Qor\Session $session, array $options = null, $statement = 'g.V().count()'): void
{
    qor_sim_clear_logs();
    $session->executeGraph($statement, $options);
    $request = qor_graph_request('g.V().count()');
    echo 'json ', var_export($request['json'], true), ' (', $request['count'], " values)\n";
    foreach ($request['payload'] as $name => $value) {
        echo "  $name = ", $name === 'request-timeout' ? bin2hex($value) : $value, "\n";
    }
    if ($request['timestamp'] !== null) echo '  timestamp ', $request['timestamp'], "\n";
}

// A session without graph options: the defaults, no arguments.
$plain = qor_sim_cluster()->build()->connect();
sent($plain);
sent($plain, ['arguments' => []]);
sent($plain, ['graph_name' => 'people', 'timestamp' => '0x10', 'timeout' => 30]);
sent($plain, null, new Qor\Graph\SimpleStatement('g.V().count()'));

$uuid = new Qor\Uuid('5a8c9a4a-3f5d-4b6c-9e3b-1f2d3c4b5a69');
$udt = Qor\Type::userType('a', Qor\Type::int(), 'b', Qor\Type::text())->create('a', 7, 'b', 'x');
sent($plain, ['arguments' => [
    'null' => null, 'f' => false, 't' => true,
    'int' => 42, 'big' => 4294967297, 'max' => PHP_INT_MAX, 'min' => PHP_INT_MIN,
    'double' => 1.5, 'zero' => -0.0,
    'text' => "a\"b\\\n\u{e9}", 'nul' => "a\0b",
    'list' => [1, 2], 'unordered' => [1 => 'x', 0 => 'y'], 'named' => ['k' => [true]], 'empty' => [],
    'float' => new Qor\Float(0.5), 'bigint' => new Qor\Bigint('4294967297'),
    'smallint' => new Qor\Smallint(-3), 'tinyint' => new Qor\Tinyint(7),
    'timestamp' => new Qor\Timestamp(1, 500000), 'date' => new Qor\Date(86400),
    'time' => new Qor\Time(1000), 'blob' => new Qor\Blob('abc'),
    'varint' => new Qor\Varint('123456789012345678901234567890'),
    'decimal' => new Qor\Decimal('1.25'), 'uuid' => $uuid, 'inet' => new Qor\Inet('127.0.0.1'),
    'set' => Qor\Type::set(Qor\Type::int())->create(1, 2),
    'map' => Qor\Type::map(Qor\Type::text(), Qor\Type::bigint())->create('a', new Qor\Bigint(5)),
    'collection' => Qor\Type::collection(Qor\Type::text())->create('x', 'y'),
    'tuple' => Qor\Type::tuple(Qor\Type::int(), Qor\Type::text())->create(1, 'z'),
    'udt' => $udt,
    'point' => new Qor\Point(1, 2.5), 'line' => new Qor\LineString('LINESTRING (0 0, 1 1)'),
    'polygon' => new Qor\Polygon('POLYGON ((0 0, 1 0, 1 1, 0 0))'),
]]);

// The session's own graph options are the base; per-query entries win.
$options = Qor::graphOptions()->withGraphName('g1')->withReadConsistency(Qor::CONSISTENCY_QUORUM)
    ->withRequestTimeout(1.5)->build();
$session = qor_sim_cluster()->withGraphOptions($options)->build()->connect();
sent($session);
sent($session, ['graph_name' => 'g2', 'graph_language' => 'gremlin', 'write_consistency' => Qor::CONSISTENCY_ALL,
    'request_timeout' => 1.0001, 'timestamp' => 99]);
sent($session, ['request_timeout' => null]);

// Asynchronous: one request, the same answer.
qor_sim_clear_logs();
$future = $session->executeGraphAsync('g.V().count()', ['arguments' => ['n' => 1]]);
var_dump($future instanceof Qor\Graph\FutureResultSet, $future->get()->first()->value(),
    $future->get() === $future->get(), qor_graph_request('g.V().count()')['json']);
$plain->close();
$session->close();
?>
--EXPECT--
json NULL (0 values)
  graph-language = gremlin-groovy
  graph-source = g
json '{}' (1 values)
  graph-language = gremlin-groovy
  graph-source = g
json NULL (0 values)
  graph-language = gremlin-groovy
  graph-name = people
  graph-source = g
  timestamp 16
json NULL (0 values)
  graph-language = gremlin-groovy
  graph-source = g
json '{"null":null,"f":false,"t":true,"int":42,"big":4294967297,"max":9223372036854775807,"min":-9223372036854775808,"double":1.5,"zero":0.0,"text":"a\\"b\\\\\\né","nul":"a\\u0000b","list":[1,2],"unordered":{"1":"x","0":"y"},"named":{"k":[true]},"empty":[],"float":0.5,"bigint":4294967297,"smallint":-3,"tinyint":7,"timestamp":1500,"date":2147483649,"time":1000,"blob":"YWJj","varint":"123456789012345678901234567890","decimal":"1.25","uuid":"5a8c9a4a-3f5d-4b6c-9e3b-1f2d3c4b5a69","inet":"127.0.0.1","set":[1,2],"map":{"a":5},"collection":["x","y"],"tuple":[1,"z"],"udt":{"a":7,"b":"x"},"point":"POINT (1 2.5)","line":"LINESTRING (0 0, 1 1)","polygon":"POLYGON ((0 0, 1 0, 1 1, 0 0))"}' (1 values)
  graph-language = gremlin-groovy
  graph-source = g
json NULL (0 values)
  graph-language = gremlin-groovy
  graph-name = g1
  graph-read-consistency = QUORUM
  graph-source = g
  request-timeout = 00000000000005dc
json NULL (0 values)
  graph-language = gremlin
  graph-name = g2
  graph-read-consistency = QUORUM
  graph-source = g
  graph-write-consistency = ALL
  request-timeout = 00000000000003e9
  timestamp 99
json NULL (0 values)
  graph-language = gremlin-groovy
  graph-name = g1
  graph-read-consistency = QUORUM
  graph-source = g
  request-timeout = 00000000000005dc
bool(true)
int(1)
bool(true)
string(7) "{"n":1}"
