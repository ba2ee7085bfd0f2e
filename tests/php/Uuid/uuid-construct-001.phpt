--TEST--
Uuid: construction from text and at random, the text forms, version() and the view
--FILE--
<?php
$cases = [
    'lower case' => '550e8400-e29b-41d4-a716-446655440000',
    'upper case' => '550E8400-E29B-41D4-A716-446655440000',
    'version 1' => 'e6f2e0a0-1dd2-11b2-8080-808080808080',
    'nil' => '00000000-0000-0000-0000-000000000000',
    'max' => 'ffffffff-ffff-ffff-ffff-ffffffffffff',
    // Dashes may stand before other byte boundaries, as long as the text has 36 characters.
    'dashes moved' => '550e84-00e29b-41d4a7-16446655-440000',
];
foreach ($cases as $name => $text) {
    $uuid = new Qor\Uuid($text);
    $view = get_object_vars($uuid);
    printf("%-13s %s %s v%d %s %s %d\n", "$name:", $uuid, $uuid->uuid() === (string)$uuid ? 'same' : 'differs',
        $uuid->version(), implode(',', array_keys($view)), $view['uuid'], $view['version']);
}

// Without an argument: a new random (version 4, variant 10) UUID each time.
$pattern = '/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/';
$seen = [];
for ($i = 0; $i < 100; $i++) {
    $uuid = new Qor\Uuid();
    if (!preg_match($pattern, (string)$uuid) || $uuid->version() !== 4) {
        echo "not a version 4 UUID: $uuid\n";
    }
    $seen[(string)$uuid] = true;
}
var_dump(count($seen));
var_dump((new ReflectionClass(Qor\Uuid::class))->isFinal(), new Qor\Uuid() instanceof Qor\Value,
    new Qor\Uuid() instanceof Qor\UuidInterface, (new ReflectionClass(Qor\UuidInterface::class))->isInterface());
// type() and the view's "type" are the request's cached uuid Type.
$value = new Qor\Uuid();
var_dump($value->type() === Qor\Type::uuid(), get_object_vars($value)['type'] === Qor\Type::uuid(),
    (string)$value->type());
?>
--EXPECT--
lower case:   550e8400-e29b-41d4-a716-446655440000 same v4 type,uuid,version 550e8400-e29b-41d4-a716-446655440000 4
upper case:   550e8400-e29b-41d4-a716-446655440000 same v4 type,uuid,version 550e8400-e29b-41d4-a716-446655440000 4
version 1:    e6f2e0a0-1dd2-11b2-8080-808080808080 same v1 type,uuid,version e6f2e0a0-1dd2-11b2-8080-808080808080 1
nil:          00000000-0000-0000-0000-000000000000 same v0 type,uuid,version 00000000-0000-0000-0000-000000000000 0
max:          ffffffff-ffff-ffff-ffff-ffffffffffff same v15 type,uuid,version ffffffff-ffff-ffff-ffff-ffffffffffff 15
dashes moved: 550e8400-e29b-41d4-a716-446655440000 same v4 type,uuid,version 550e8400-e29b-41d4-a716-446655440000 4
int(100)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
string(4) "uuid"
