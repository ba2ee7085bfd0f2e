--TEST--
Type: the order of Types of one class, and objects of two Type classes never equal
--FILE--
<?php
use Qor\Type;

$rows = [
    'text and varchar are equal' => [Type::text(), Type::varchar()],
    'int after bigint' => [Type::int(), Type::bigint()],
    'bigint before int' => [Type::bigint(), Type::int()],
    'same scalar' => [Type::uuid(), Type::uuid()],
    'lists by element' => [Type::collection(Type::int()), Type::collection(Type::bigint())],
    'list of text and list of varchar' => [Type::collection(Type::text()), Type::collection(Type::varchar())],
    'sets by element' => [Type::set(Type::ascii()), Type::set(Type::blob())],
    'maps by key first' => [Type::map(Type::ascii(), Type::int()), Type::map(Type::bigint(), Type::ascii())],
    'maps by value next' => [Type::map(Type::int(), Type::int()), Type::map(Type::int(), Type::bigint())],
    'equal maps' => [Type::map(Type::int(), Type::text()), Type::map(Type::int(), Type::varchar())],
    'two members before three' => [Type::tuple(Type::varint(), Type::varint()), Type::tuple(Type::ascii(), Type::ascii(), Type::ascii())],
    'tuples by first different member' => [Type::tuple(Type::int(), Type::blob()), Type::tuple(Type::int(), Type::ascii())],
    'equal tuples' => [Type::tuple(Type::int(), Type::text()), Type::tuple(Type::int(), Type::text())],
    'fewer fields first' => [Type::userType('z', Type::int()), Type::userType('a', Type::int(), 'b', Type::int())],
    'field b before field aa' => [Type::userType('b', Type::int()), Type::userType('aa', Type::int())],
    'field names bytewise' => [Type::userType('ab', Type::int()), Type::userType('aa', Type::int())],
    'then field Types' => [Type::userType('a', Type::int()), Type::userType('a', Type::bigint())],
    'names and keyspaces take no part' => [Type::userType('a', Type::int())->withName('x')->withKeyspace('k'), Type::userType('a', Type::int())],
    'custom class names take no part' => [Qor\Testing\parseValidator('org.example.A')['type'], Qor\Testing\parseValidator('org.example.B')['type']],
    // Elements of two kinds order by their codes: custom, scalars, list, map, set, user type, tuple.
    'custom element before scalar' => [Qor\Testing\parseValidator('org.apache.cassandra.db.marshal.ListType(org.example.A)')['type'], Type::collection(Type::ascii())],
    'scalar element before list' => [Type::collection(Type::tinyint()), Type::collection(Type::collection(Type::int()))],
    'list element before map' => [Type::collection(Type::collection(Type::int())), Type::collection(Type::map(Type::int(), Type::int()))],
    'map element before set' => [Type::set(Type::map(Type::int(), Type::int())), Type::set(Type::set(Type::int()))],
    'set element before user type' => [Type::collection(Type::set(Type::int())), Type::collection(Type::userType('a', Type::int()))],
    'user type element before tuple' => [Type::collection(Type::userType('a', Type::int())), Type::collection(Type::tuple(Type::int()))],
];
foreach ($rows as $label => [$a, $b]) {
    printf("%-36s %2d %2d  == %s\n", $label, $a <=> $b, $b <=> $a, var_export($a == $b, true));
}

// Objects of two Type classes compare 1 both ways, never equal.
$classes = [Type::int(), Type::collection(Type::int()), Type::set(Type::int()), Type::map(Type::int(), Type::int()),
    Type::tuple(Type::int()), Type::userType('a', Type::int()), Qor\Testing\parseValidator('org.example.A')['type']];
$pairs = 0;
foreach ($classes as $i => $a) {
    foreach ($classes as $j => $b) {
        if ($i !== $j && (($a <=> $b) !== 1 || $a == $b)) {
            echo get_class($a), ' against ', get_class($b), ": ", $a <=> $b, "\n";
        }
        $pairs += $i !== $j;
    }
}
echo "$pairs pairs\n";
// A Type against values that are not objects: the engine's rule (a string compares with the
// Type's text).
var_dump(Type::int() == 'int', Type::int() == null, Type::int() == true);
// Sorting uses the same order.
$list = [Type::int(), Type::ascii(), Type::varint(), Type::bigint()];
sort($list);
echo implode(' ', array_map('strval', $list)), "\n";
?>
--EXPECT--
text and varchar are equal            0  0  == true
int after bigint                      1 -1  == false
bigint before int                    -1  1  == false
same scalar                           0  0  == true
lists by element                      1 -1  == false
list of text and list of varchar      0  0  == true
sets by element                      -1  1  == false
maps by key first                    -1  1  == false
maps by value next                    1 -1  == false
equal maps                            0  0  == true
two members before three             -1  1  == false
tuples by first different member      1 -1  == false
equal tuples                          0  0  == true
fewer fields first                   -1  1  == false
field b before field aa              -1  1  == false
field names bytewise                  1 -1  == false
then field Types                      1 -1  == false
names and keyspaces take no part      0  0  == true
custom class names take no part       0  0  == true
custom element before scalar         -1  1  == false
scalar element before list           -1  1  == false
list element before map              -1  1  == false
map element before set               -1  1  == false
set element before user type         -1  1  == false
user type element before tuple       -1  1  == false
42 pairs
bool(true)
bool(false)
bool(true)
ascii bigint int varint
