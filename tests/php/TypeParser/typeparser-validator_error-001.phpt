--TEST--
TypeParser: malformed validators and validators that name no Type
--FILE--
<?php
const M = 'org.apache.cassandra.db.marshal.';
$h = 'bin2hex';
$rows = [
    'empty text' => '',
    'space after a name' => M . 'Int32Type ',
    'space before a name' => ' ' . M . 'Int32Type',
    'byte outside ASCII' => M . "Int32Type(\xC3\xA9)",
    'underscore in a keyspace' => M . 'UserType(my_ks,' . $h('a') . ')',
    'colon at the top level' => M . 'Int32Type:' . M . 'UTF8Type',
    'comma at the top level' => M . 'Int32Type,' . M . 'UTF8Type',
    'closing parenthesis at the top level' => M . 'Int32Type)',
    'two closing parentheses' => M . 'ListType(' . M . 'Int32Type))',
    'opening parenthesis first' => '(' . M . 'Int32Type)',
    'empty parameter list' => M . 'ListType()',
    'comma without a parameter' => M . 'MapType(' . M . 'Int32Type,)',
    'name after a closing parenthesis' => M . 'ListType(' . M . 'Int32Type)x',
    'opening parenthesis after a closing one' => M . 'ListType(' . M . 'Int32Type)(',
    'colon after a closing parenthesis' => M . 'MapType(' . M . 'ListType(a):b)',
    'NUL where a name is expected' => M . "ListType(\0" . M . 'Int32Type)',
    'only a wrapper' => M . 'ReversedType',
    'wrappers around nothing' => M . 'FrozenType(' . M . 'ReversedType)',
    'list without element' => M . 'ListType',
    'set without element' => M . 'SetType',
    'map with one parameter' => M . 'MapType(' . M . 'Int32Type)',
    'tuple with a member that names no Type' => M . 'TupleType(' . M . 'Int32Type,' . M . 'ListType)',
    'user type field name that does not decode' => M . 'UserType(ks,' . $h('t') . ',zz:' . M . 'Int32Type)',
    'user type field of an odd-length name' => M . 'UserType(ks,' . $h('t') . ',abc:' . M . 'Int32Type)',
    'user type with a repeated field' => M . 'UserType(ks,' . $h('t') . ',' . $h('a') . ':' . M . 'Int32Type,'
        . $h('a') . ':' . M . 'UTF8Type)',
    'nested too deep' => str_repeat(M . 'ListType(', 65) . M . 'Int32Type',
];
// A NUL ends the text as the parser reads it, and so the text that the message shows.
foreach ($rows as $label => $validator) {
    try {
        $result = Qor\Testing\parseValidator($validator);
        echo "$label: no error, ", $result['type'], "\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        $message = str_replace([M, "\xC3\xA9", "\xC3"], ['M.', '<e-acute>', '<C3>'], $e->getMessage());
        echo "$label: ", strlen($message) > 200 ? substr($message, 0, 120) . '...' : $message, "\n";
    }
}
// Types nested 64 levels deep still parse.
echo substr((string)Qor\Testing\parseValidator(str_repeat(M . 'ListType(', 64) . M . 'Int32Type')['type'], 0, 20), "\n";
?>
--EXPECT--
empty text: Unexpected end of string at position -1 in string "", expected fully qualified class name
space after a name: Illegal character " " at position 41 in "M.Int32Type "
space before a name: Illegal character " " at position 0 in " M.Int32Type"
byte outside ASCII: Illegal character "<C3>" at position 42 in "M.Int32Type(<e-acute>)"
underscore in a keyspace: Illegal character "_" at position 43 in "M.UserType(my_ks,61)"
colon at the top level: Unexpected colon at position 41 in string "M.Int32Type:M.UTF8Type", expected end of string
comma at the top level: Unexpected comma at position 41 in string "M.Int32Type,M.UTF8Type", expected end of string
closing parenthesis at the top level: Unexpected closing parenthesis at position 41 in string "M.Int32Type)", expected end of string
two closing parentheses: Unexpected closing parenthesis at position 83 in string "M.ListType(M.Int32Type))", expected end of string
opening parenthesis first: Unexpected opening parenthesis at position 0 in string "(M.Int32Type)", expected fully qualified class name
empty parameter list: Unexpected closing parenthesis at position 41 in string "M.ListType()", expected fully qualified class name
comma without a parameter: Unexpected closing parenthesis at position 82 in string "M.MapType(M.Int32Type,)", expected fully qualified class name
name after a closing parenthesis: Unexpected alphanumeric character at position 83 in string "M.ListType(M.Int32Type)x", expected a comma, a closing parenthesis or an end of string
opening parenthesis after a closing one: Unexpected opening parenthesis at position 83 in string "M.ListType(M.Int32Type)(", expected a comma, a closing parenthesis or an end of string
colon after a closing parenthesis: Unexpected colon at position 83 in string "M.MapType(M.ListType(a):b)", expected a comma, a closing parenthesis or an end of string
NUL where a name is expected: Unexpected end of string at position 40 in string "M.ListType(", expected fully qualified class name
only a wrapper: Invalid type
wrappers around nothing: Invalid type
list without element: Invalid type
set without element: Invalid type
map with one parameter: Invalid type
tuple with a member that names no Type: Invalid type
user type field name that does not decode: Invalid type
user type field of an odd-length name: Invalid type
user type with a repeated field: Invalid type
nested too deep: Types nested more than 64 levels deep at position 2664 in string "M.ListType(M.ListType(M.ListType(M.ListType(M.ListType...
list<list<list<list<
