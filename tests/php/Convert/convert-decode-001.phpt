--TEST--
Convert: what the module makes of server values: native scalars, value objects, nulls, custom types
--FILE--
<?php
use Qor\Type;
use Qor\Testing as T;

$cases = [
    'int -1' => [Type::int(), "\xFF\xFF\xFF\xFF"],
    'bigint -1' => [Type::bigint(), str_repeat("\xFF", 8)],
    'counter' => [Type::counter(), "\x00\x00\x00\x00\x00\x00\x00\x05"],
    'boolean' => [Type::boolean(), "\x01"],
    'double' => [Type::double(), "\x3F\xF8\x00\x00\x00\x00\x00\x00"],
    'text with NUL' => [Type::text(), "a\0b"],
    'null int' => [Type::int(), null],
    'null list' => [Type::collection(Type::int()), null],
    'empty blob' => [Type::blob(), ''],
    'varint -129' => [Type::varint(), "\xFF\x7F"],
    'date 1970' => [Type::date(), "\x80\x00\x00\x00"],
    'inet v4' => [Type::inet(), "\x7F\x00\x00\x01"],
];
foreach ($cases as $name => [$type, $bytes]) {
    $value = T\decodeValue($type, $bytes, 4);
    echo str_pad("$name:", 16), is_object($value) ? get_class($value) . ' ' . $value : var_export($value, true), "\n";
}
// A custom column type has no class yet: the module refuses it.
$custom = T\typeFromDriver(null, 'custom_list');
try {
    T\decodeValue($custom, "\x00\x00\x00\x01\x00\x00\x00\x00", 4);
} catch (Qor\Exception\RuntimeException $e) {
    echo $e->getMessage(), "\n";
}
// A set read from the server keeps one member for repeated items.
var_dump(T\decodeValue(Type::set(Type::int()), "\x00\x00\x00\x02\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00\x01", 4)->values());
?>
--EXPECT--
int -1:         -1
bigint -1:      Qor\Bigint -1
counter:        Qor\Bigint 5
boolean:        true
double:         1.5
text with NUL:  'a' . "\0" . 'b'
null int:       NULL
null list:      NULL
empty blob:     Qor\Blob 0x
varint -129:    Qor\Varint -129
date 1970:      Qor\Date Qor\Date(seconds=0)
inet v4:        Qor\Inet 127.0.0.1
Unable to to construct unsupported custom type 
array(1) {
  [0]=>
  int(1)
}
