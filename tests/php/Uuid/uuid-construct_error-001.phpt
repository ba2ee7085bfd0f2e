--TEST--
Uuid: texts that are no UUID
--FILE--
<?php
$cases = [
    'empty' => '',
    '35 characters' => '550e8400-e29b-41d4-a716-44665544000',
    '37 characters' => '550e8400-e29b-41d4-a716-4466554400000',
    'no dashes' => '550e8400e29b41d4a716446655440000',
    'two dashes in a row' => '550e8400--29b-41d4-a716-446655440000',
    'not hex' => '550e8400-e29b-41d4-a716-44665544000g',
    'dash inside a byte' => '550e840-0e29b-41d4-a716-446655440000',
    // The whole string must be the UUID: a NUL does not end it early.
    'trailing NUL' => "550e8400-e29b-41d4-a716-446655440000\0",
];
foreach ($cases as $name => $text) {
    try {
        new Qor\Uuid($text);
        echo "$name: accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo "$name: ", $e->getMessage(), ' (code ', $e->getCode(), ")\n";
    }
}
try {
    new Qor\Uuid([]);
} catch (TypeError $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
empty: Invalid UUID: '' (code 0)
35 characters: Invalid UUID: '550e8400-e29b-41d4-a716-44665544000' (code 0)
37 characters: Invalid UUID: '550e8400-e29b-41d4-a716-4466554400000' (code 0)
no dashes: Invalid UUID: '550e8400e29b41d4a716446655440000' (code 0)
two dashes in a row: Invalid UUID: '550e8400--29b-41d4-a716-446655440000' (code 0)
not hex: Invalid UUID: '550e8400-e29b-41d4-a716-44665544000g' (code 0)
dash inside a byte: Invalid UUID: '550e840-0e29b-41d4-a716-446655440000' (code 0)
trailing NUL: Invalid UUID: '550e8400-e29b-41d4-a716-446655440000' (code 0)
Qor\Uuid::__construct(): Argument #1 ($uuid) must be of type string, array given
