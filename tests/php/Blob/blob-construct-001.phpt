--TEST--
Blob: construction, the hex and binary text forms, and the view
--FILE--
<?php
$cases = [
    'empty' => '',
    'text' => 'abc',
    'NUL bytes kept' => "a\0b\0",
    'only NUL' => "\0",
    'high bytes' => "\x00\xab\xff\x80",
    'int converted by the engine' => 42,
];
foreach ($cases as $name => $bytes) {
    $blob = new Qor\Blob($bytes);
    $view = get_object_vars($blob);
    printf("%-28s %s %s %s %s %s\n", "$name:", $blob, $blob->bytes(), bin2hex($blob->toBinaryString()),
        implode(',', array_keys($view)), $view['bytes']);
}
// A megabyte of every byte value comes back whole.
$big = str_repeat(implode('', array_map('chr', range(0, 255))), 4096);
var_dump((new Qor\Blob($big))->toBinaryString() === $big, strlen((new Qor\Blob($big))->bytes()));

try {
    new Qor\Blob();
} catch (ArgumentCountError $e) {
    echo $e->getMessage(), "\n";
}
try {
    new Qor\Blob([]);
} catch (TypeError $e) {
    echo $e->getMessage(), "\n";
}
var_dump((new ReflectionClass(Qor\Blob::class))->isFinal(), new Qor\Blob('') instanceof Qor\Value);
// type() and the view's "type" are the request's cached blob Type.
$value = new Qor\Blob('');
var_dump($value->type() === Qor\Type::blob(), get_object_vars($value)['type'] === Qor\Type::blob(),
    (string)$value->type());
?>
--EXPECT--
empty:                       0x 0x  type,bytes 0x
text:                        0x616263 0x616263 616263 type,bytes 0x616263
NUL bytes kept:              0x61006200 0x61006200 61006200 type,bytes 0x61006200
only NUL:                    0x00 0x00 00 type,bytes 0x00
high bytes:                  0x00abff80 0x00abff80 00abff80 type,bytes 0x00abff80
int converted by the engine: 0x3432 0x3432 3432 type,bytes 0x3432
bool(true)
int(2097154)
Qor\Blob::__construct() expects exactly 1 argument, 0 given
Qor\Blob::__construct(): Argument #1 ($bytes) must be of type string, array given
bool(true)
bool(true)
bool(true)
bool(true)
string(4) "blob"
