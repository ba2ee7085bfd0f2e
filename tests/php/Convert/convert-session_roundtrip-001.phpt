--TEST--
Convert: every CQL type, nested collections, tuples and user types included, bound through the session and read back equal from an echo node at protocol v3 and v4
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
// The echo node answers a statement with values by one row holding the values it received, typed
// by the statement's bind markers: what the session wrote is what it reads back.
require __DIR__ . '/../common.inc';
use Qor\Type;

$list = Type::collection(Type::int());
$map = Type::map(Type::text(), $list);
$tuple = Type::tuple(Type::int(), Type::text(), Type::bigint());
$address = Type::userType('street', Type::text(), 'zip', Type::int(), 'tags', Type::set(Type::text()));
$entry = Type::tuple(Type::uuid(), $address);
$nested = Type::map(Type::int(), Type::collection($entry));

// Column name => [CQL type, value]. date, time, smallint and tinyint have no type of their own
// before protocol v4 (a server then sends them as custom types, which the session refuses to
// bind), so they are left out at v3.
$cases = [
    'c_ascii' => ['ascii', 'plain'],
    'c_text_nul' => ['text', "a\0b\xC3\xA9"],
    'c_varchar_empty' => ['varchar', ''],
    'c_bigint_min' => ['bigint', new Qor\Bigint('-9223372036854775808')],
    'c_blob' => ['blob', new Qor\Blob("\x00\xFF\x10")],
    'c_boolean' => ['boolean', true],
    'c_decimal' => ['decimal', new Qor\Decimal('-123.456')],
    'c_double' => ['double', -0.5],
    'c_float' => ['float', new Qor\Float(1.5)],
    'c_int_min' => ['int', -2147483648],
    'c_timestamp_1900' => ['timestamp', new Qor\Timestamp(-2208988800)],
    'c_uuid' => ['uuid', new Qor\Uuid('550e8400-e29b-41d4-a716-446655440000')],
    'c_varint' => ['varint', new Qor\Varint('-123456789012345678901234567890')],
    'c_timeuuid' => ['timeuuid', new Qor\Timeuuid(1400000000000)],
    'c_inet_v6' => ['inet', new Qor\Inet('fe80::1')],
    'c_date_2100' => ['date', new Qor\Date(4102444800)],
    'c_time' => ['time', new Qor\Time(86399999999999)],
    'c_smallint' => ['smallint', new Qor\Smallint(-32768)],
    'c_tinyint' => ['tinyint', new Qor\Tinyint(127)],
    'c_list' => ['list<int>', $list->create(1, 2, 2)],
    'c_list_empty' => ['list<int>', $list->create()],
    'c_set' => ['set<text>', Type::set(Type::text())->create('b', 'a')],
    'c_map_of_lists' => ['map<text, frozen<list<int>>>', $map->create('x', $list->create(1), "y\0", $list->create())],
    'c_tuple_unset' => ['tuple<int, text, bigint>', (function () use ($tuple) {
        $t = $tuple->create();
        $t->set(0, 7);
        $t->set(2, new Qor\Bigint(8));
        return $t;
    })()],
    'c_tuple_null' => ['tuple<int, text, bigint>', $tuple->create(1, null, new Qor\Bigint(3))],
    'c_address' => ['frozen<address>', $address->create('street', 'Main', 'zip', 12345,
        'tags', Type::set(Type::text())->create('home'))],
    'c_address_partly_set' => ['frozen<address>', $address->create('zip', 1)],
    'c_nested' => ['map<int, frozen<list<frozen<tuple<uuid, frozen<address>>>>>>',
        $nested->create(1, Type::collection($entry)->create(
            $entry->create(new Qor\Uuid('00000000-0000-0000-0000-000000000001'), $address->create('street', 'x'))))],
    'c_null' => ['map<text, frozen<list<int>>>', null],
];
$v4_only = ['c_date_2100', 'c_time', 'c_smallint', 'c_tinyint'];

/** Whether $back is what was sent: the same class, Type and value (compare 0), or the same scalar. */
function same(mixed $value, mixed $back): bool
{
    if (!is_object($value)) {
        return $back === $value;
    }
    if (!is_object($back) || get_class($back) !== get_class($value) || $back != $value) {
        return false;
    }
    return !method_exists($value, 'type') || $back->type() == $value->type();
}

/** Checks one echoed row against the values bound; returns the count of columns checked. */
function check(string $what, array $columns, array $row): int
{
    if (array_keys($row) !== array_keys($columns)) {
        echo "$what: columns ", implode(',', array_keys($row)), "\n";
    }
    foreach ($columns as $name => $value) {
        if (!array_key_exists($name, $row) || !same($value, $row[$name])) {
            echo "$what $name: ", var_export($value, true), ' came back as ',
                var_export($row[$name] ?? null, true), "\n";
        }
    }
    return count($columns);
}

$table = [];
foreach ($cases as $name => [$cql, $value]) {
    $table[] = "$name $cql";
}
foreach ([3, 4] as $version) {
    $session = qor_sim_cluster('echo')->withProtocolVersion($version)->build()->connect();
    foreach ([
        "CREATE KEYSPACE IF NOT EXISTS php_echo WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}",
        'CREATE TYPE IF NOT EXISTS php_echo.address (street text, zip int, tags frozen<set<text>>)',
        'CREATE TABLE IF NOT EXISTS php_echo.every (k int PRIMARY KEY, ' . implode(', ', $table) . ')',
        'CREATE TABLE IF NOT EXISTS php_echo.counts (k int PRIMARY KEY, c counter)',
    ] as $statement) {
        $session->execute(new Qor\SimpleStatement($statement));
    }
    $columns = ['k' => $version];
    foreach ($cases as $name => [$cql, $value]) {
        if ($version >= 4 || !in_array($name, $v4_only, true)) {
            $columns[$name] = $value;
        }
    }
    $insert = fn(array $columns) => 'INSERT INTO php_echo.every (' . implode(', ', array_keys($columns))
        . ') VALUES (' . implode(', ', array_fill(0, count($columns), '?')) . ')';

    // A prepared statement with its values bound by position, and a simple statement with the same
    // values.
    $n = check("v$version prepared", $columns, $session->execute($session->prepare($insert($columns)),
        new Qor\ExecutionOptions(['arguments' => array_values($columns)]))->first());
    check("v$version simple", $columns, $session->execute(new Qor\SimpleStatement($insert($columns)),
        new Qor\ExecutionOptions(['arguments' => array_values($columns)]))->first());
    // Bound by name, in reverse order. A text with a NUL byte is refused by name (it would be cut
    // there), so that column is left out.
    $named = array_reverse(array_diff_key($columns, ['c_text_nul' => 0]), true);
    check("v$version by name", array_reverse($named, true), $session->execute(
        $session->prepare($insert(array_reverse($named, true))),
        new Qor\ExecutionOptions(['arguments' => $named]))->first());
    // A counter increment is echoed typed as a counter.
    $counts = ['c' => new Qor\Bigint(-5), 'k' => 1];
    check("v$version counter", $counts, $session->execute($session->prepare(
        'UPDATE php_echo.counts SET c = c + ? WHERE k = ?'),
        new Qor\ExecutionOptions(['arguments' => array_values($counts)]))->first());
    echo "v$version: $n columns\n";

    if ($version === 3) {
        // At v3 a date column's marker is a custom type, and a Qor\Date does not bind to it.
        echo qor_try(fn() => $session->execute($session->prepare('INSERT INTO php_echo.every (k, c_date_2100) VALUES (?, ?)'),
            new Qor\ExecutionOptions(['arguments' => [1, new Qor\Date(0)]]))), "\n";
    }
    $session->close();
}
?>
--EXPECT--
v3: 26 columns
Qor\Exception\InvalidArgumentException: Invalid value type
v4: 30 columns
