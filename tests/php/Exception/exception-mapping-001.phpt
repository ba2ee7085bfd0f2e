--TEST--
Exception: every driver error code maps to its class, with the code and the driver's text
--FILE--
<?php
$errors = [
    // [code, class under Qor\Exception\, driver text]
    [0x01000001, 'InvalidArgumentException', 'Bad parameters'],
    [0x01000002, 'RuntimeException', 'No streams available'],
    [0x01000003, 'RuntimeException', 'Unable to initialize'],
    [0x01000004, 'RuntimeException', 'Unable to encode message'],
    [0x01000005, 'RuntimeException', 'Unable to resolve host'],
    [0x01000006, 'RuntimeException', 'Unexpected response from server'],
    [0x01000007, 'RuntimeException', 'The request queue is full'],
    [0x01000008, 'RuntimeException', 'No available IO threads'],
    [0x01000009, 'RuntimeException', 'Write error'],
    [0x0100000A, 'RuntimeException', 'No hosts available'],
    [0x0100000B, 'InvalidArgumentException', 'Index out of bounds'],
    [0x0100000C, 'InvalidArgumentException', 'Invalid item count'],
    [0x0100000D, 'InvalidArgumentException', 'Invalid value type'],
    [0x0100000E, 'TimeoutException', 'Request timed out'],
    [0x0100000F, 'RuntimeException', 'Unable to set keyspace'],
    [0x01000010, 'LogicException', 'Callback already set'],
    [0x01000011, 'InvalidArgumentException', 'Invalid statement type'],
    [0x01000012, 'InvalidArgumentException', 'No value or column for name'],
    [0x01000013, 'RuntimeException', 'Unable to find supported protocol version'],
    [0x01000014, 'InvalidArgumentException', 'NULL value specified'],
    [0x01000015, 'LogicException', 'Not implemented'],
    [0x01000016, 'RuntimeException', 'Unable to connect'],
    [0x01000017, 'RuntimeException', 'Unable to close'],
    [0x01000018, 'RuntimeException', 'No paging state'],
    [0x01000019, 'RuntimeException', 'Parameter unset'],
    [0x0100001A, 'RuntimeException', 'Invalid error result type'],
    [0x0100001B, 'RuntimeException', 'Invalid future type'],
    [0x0100001C, 'RuntimeException', 'Internal error'],
    [0x0100001D, 'RuntimeException', 'Invalid custom type'],
    [0x0100001E, 'RuntimeException', 'Invalid data'],
    [0x0100001F, 'RuntimeException', 'Not enough data'],
    [0x01000020, 'RuntimeException', 'Invalid state'],
    [0x01000021, 'RuntimeException', 'No custom payload'],
    [0x02000000, 'ServerException', 'Server error'],
    [0x0200000A, 'ProtocolException', 'Protocol error'],
    [0x02000100, 'AuthenticationException', 'Bad credentials'],
    [0x02001000, 'UnavailableException', 'Unavailable'],
    [0x02001001, 'OverloadedException', 'Overloaded'],
    [0x02001002, 'IsBootstrappingException', 'Is bootstrapping'],
    [0x02001003, 'TruncateException', 'Truncate error'],
    [0x02001100, 'WriteTimeoutException', 'Write timeout'],
    [0x02001200, 'ReadTimeoutException', 'Read timeout'],
    [0x02001300, 'RuntimeException', 'Read failure'],
    [0x02001400, 'RuntimeException', 'Function failure'],
    [0x02001500, 'RuntimeException', 'Write failure'],
    [0x02002000, 'InvalidSyntaxException', 'Syntax error'],
    [0x02002100, 'UnauthorizedException', 'Unauthorized'],
    [0x02002200, 'InvalidQueryException', 'Invalid query'],
    [0x02002300, 'ConfigurationException', 'Configuration error'],
    [0x02002400, 'AlreadyExistsException', 'Already exists'],
    [0x02002500, 'UnpreparedException', 'Unprepared'],
    [0x03000001, 'InvalidArgumentException', 'Unable to load certificate'],
    [0x03000002, 'InvalidArgumentException', 'Unable to load private key'],
    [0x03000003, 'InvalidArgumentException', 'No peer certificate'],
    [0x03000004, 'InvalidArgumentException', 'Invalid peer certificate'],
    [0x03000005, 'InvalidArgumentException', 'Certificate does not match host or IP address'],
    [0x03000006, 'RuntimeException', 'Protocol error'],
    // Codes the driver does not know: no text, the general class.
    [0x01000022, 'RuntimeException', ''],
    [0x02001600, 'RuntimeException', ''],
    [0x04000001, 'RuntimeException', ''],
    [0x7FFFFFFF, 'RuntimeException', ''],
];
$checked = 0;
foreach ($errors as [$code, $class, $text]) {
    try {
        Qor\Testing\throwError($code);
    } catch (Qor\Exception $e) {
        $got = [get_class($e), $e->getCode(), $e->getMessage()];
        $want = ["Qor\\Exception\\$class", $code, $text];
        if ($got !== $want) {
            printf("0x%08X: got %s\n", $code, json_encode($got));
        }
        $checked++;
    }
}
echo "$checked codes checked\n";

// A timeout is also a Qor runtime exception, an SPL runtime exception and a Qor\Exception.
try {
    Qor\Testing\throwError(0x0100000E);
} catch (RuntimeException $e) {
    var_dump($e->getCode(), $e instanceof Qor\Exception\RuntimeException, $e instanceof Qor\Exception);
}
// "Already exists" is caught as a configuration and as a validation error.
try {
    Qor\Testing\throwError(0x02002400);
} catch (Qor\Exception\ConfigurationException $e) {
    var_dump($e instanceof Qor\Exception\ValidationException);
}

// An error that carries a server's text uses exactly the given length of it.
foreach ([
    ["Invalid query text, and more that was not sent", 13],
    ["Keyspace 'ks' does not exist", null],
    ["", null],
] as [$message, $length]) {
    try {
        Qor\Testing\throwError(0x02002200, $message, $length);
    } catch (Qor\Exception\InvalidQueryException $e) {
        var_dump($e->getMessage(), $e->getCode());
    }
}
?>
--EXPECT--
61 codes checked
int(16777230)
bool(true)
bool(true)
bool(true)
string(13) "Invalid query"
int(33563136)
string(28) "Keyspace 'ks' does not exist"
int(33563136)
string(0) ""
int(33563136)
