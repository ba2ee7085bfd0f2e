--TEST--
TypeParser: validator class names to Types, with the reversed and frozen flags
--FILE--
<?php
const M = 'org.apache.cassandra.db.marshal.';
$h = 'bin2hex';
$rows = [
    'every scalar class' => null,
    'reversed int' => M . 'ReversedType(' . M . 'Int32Type)',
    'frozen list of UTF8' => M . 'FrozenType(' . M . 'ListType(' . M . 'UTF8Type))',
    'reversed frozen set' => M . 'ReversedType(' . M . 'FrozenType(' . M . 'SetType(' . M . 'UUIDType)))',
    'composite reads its first parameter' => M . 'CompositeType(' . M . 'Int32Type,' . M . 'UTF8Type)',
    'composite around a reversed type' => M . 'CompositeType(' . M . 'ReversedType(' . M . 'LongType))',
    'frozen deeper sets no flag' => M . 'ListType(' . M . 'FrozenType(' . M . 'MapType(' . M . 'Int32Type,' . M . 'UTF8Type)))',
    'map' => M . 'MapType(' . M . 'TimeUUIDType,' . M . 'ListType(' . M . 'DoubleType))',
    'map with a custom key' => M . 'MapType(org.example.PointType,' . M . 'Int32Type)',
    'tuple' => M . 'TupleType(' . M . 'Int32Type,' . M . 'UTF8Type,' . M . 'TupleType(' . M . 'BytesType))',
    'user type' => M . 'UserType(ks,' . $h('address') . ',' . $h('name') . ':' . M . 'UTF8Type)',
    'user type with nested fields' => M . 'UserType(ks,' . $h('addr') . ',' . $h('zip') . ':' . M . 'Int32Type,'
        . $h('phones') . ':' . M . 'SetType(' . M . 'AsciiType),' . $h('home') . ':' . M . 'UserType(ks,' . $h('loc')
        . ',' . $h('x') . ':' . M . 'FloatType))',
    'user type with uppercase hex' => M . 'UserType(ks,' . strtoupper($h('Place')) . ',' . strtoupper($h('n')) . ':' . M . 'Int32Type)',
    'user type name that does not decode' => M . 'UserType(ks,xyz,' . $h('a') . ':' . M . 'Int32Type)',
    'user type field name without type' => M . 'UserType(ks,' . $h('t') . ',' . $h('a') . ':' . M . 'Int32Type,' . $h('b') . ')',
    'user type with only a keyspace' => M . 'UserType(ks)',
    'user type without parameters' => M . 'UserType',
    'custom class' => 'org.example.PointType',
    'custom class with parameters' => 'org.example.Foo(' . M . 'Int32Type:bar(x),baz)',
    'prefix of a class name is custom' => M . 'Int32',
    'longer name is custom' => M . 'Int32TypeX',
    'unclosed parentheses' => M . 'ListType(' . M . 'MapType(' . M . 'Int32Type,' . M . 'LongType',
    'text ends at a NUL' => M . 'Int32Type' . "\0" . 'rest',
];
$scalars = ['AsciiType', 'LongType', 'ShortType', 'ByteType', 'BytesType', 'BooleanType',
    'CounterColumnType', 'DecimalType', 'DoubleType', 'FloatType', 'InetAddressType', 'Int32Type',
    'UTF8Type', 'TimestampType', 'DateType', 'SimpleDateType', 'TimeType', 'UUIDType',
    'IntegerType', 'TimeUUIDType'];
foreach ($scalars as $class) {
    $type = Qor\Testing\parseValidator(M . $class)['type'];
    echo str_pad($class, 18), $type, $type === Qor\Type::{$type->name()}() ? ' (cached)' : '', "\n";
}
unset($rows['every scalar class']);
foreach ($rows as $label => $validator) {
    $result = Qor\Testing\parseValidator($validator);
    $type = $result['type'];
    printf("%-37s %s%s%s %s\n", $label, $result['reversed'] ? 'R' : '-', $result['frozen'] ? 'F' : '-',
        ' ' . substr(strrchr(get_class($type), '\\'), 1), $type);
}
$user = Qor\Testing\parseValidator($rows['user type'])['type'];
var_dump($user->keyspace(), $user->name(), array_map('strval', $user->types()));
$home = Qor\Testing\parseValidator($rows['user type with nested fields'])['type']->types()['home'];
echo $home, ' ', json_encode(array_map('strval', $home->types())), "\n";
echo json_encode(Qor\Testing\parseValidator($rows['user type name that does not decode'])['type']->name()), "\n";
// A custom parameter's class name is its own text, without the siblings that follow it.
echo Qor\Testing\parseValidator($rows['map with a custom key'])['type']->keyType()->name(), "\n";
?>
--EXPECT--
AsciiType         ascii (cached)
LongType          bigint (cached)
ShortType         smallint (cached)
ByteType          tinyint (cached)
BytesType         blob (cached)
BooleanType       boolean (cached)
CounterColumnType counter (cached)
DecimalType       decimal (cached)
DoubleType        double (cached)
FloatType         float (cached)
InetAddressType   inet (cached)
Int32Type         int (cached)
UTF8Type          varchar (cached)
TimestampType     timestamp (cached)
DateType          timestamp (cached)
SimpleDateType    date (cached)
TimeType          time (cached)
UUIDType          uuid (cached)
IntegerType       varint (cached)
TimeUUIDType      timeuuid (cached)
reversed int                          R- Scalar int
frozen list of UTF8                   -F Collection list<varchar>
reversed frozen set                   RF Set set<uuid>
composite reads its first parameter   -- Scalar int
composite around a reversed type      R- Scalar bigint
frozen deeper sets no flag            -- Collection list<map<int, varchar>>
map                                   -- Map map<timeuuid, list<double>>
map with a custom key                 -- Map map<invalid, int>
tuple                                 -- Tuple tuple<int, varchar, tuple<blob>>
user type                             -- UserType ks.address
user type with nested fields          -- UserType ks.addr
user type with uppercase hex          -- UserType ks.Place
user type name that does not decode   -- UserType userType<a:int>
user type field name without type     -- UserType ks.t
user type with only a keyspace        -- UserType userType<>
user type without parameters          -- UserType userType<>
custom class                          -- Custom org.example.PointType
custom class with parameters          -- Custom org.example.Foo(org.apache.cassandra.db.marshal.Int32Type, bar(x), baz)
prefix of a class name is custom      -- Custom org.apache.cassandra.db.marshal.Int32
longer name is custom                 -- Custom org.apache.cassandra.db.marshal.Int32TypeX
unclosed parentheses                  -- Collection list<map<int, bigint>>
text ends at a NUL                    -- Scalar int
string(2) "ks"
string(7) "address"
array(1) {
  ["name"]=>
  string(7) "varchar"
}
ks.loc {"x":"float"}
null
org.example.PointType
