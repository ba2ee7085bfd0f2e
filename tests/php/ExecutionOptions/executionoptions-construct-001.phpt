--TEST--
ExecutionOptions: what each entry accepts and how __get shows it
--FILE--
<?php
$names = ['consistency', 'serialConsistency', 'pageSize', 'pagingStateToken', 'timeout',
    'arguments', 'retryPolicy', 'timestamp'];
function show(Qor\ExecutionOptions $options, array $names): void
{
    foreach ($names as $name) {
        $value = $options->$name;
        if ($name === 'pagingStateToken' && $value !== null) {
            $value = bin2hex($value);
        }
        echo "  $name: ", is_object($value) ? get_class($value) : var_export($value, true), "\n";
    }
}
$policy = new Qor\RetryPolicy\Fallthrough();
$cases = [
    'no argument' => [],
    'null' => [null],
    'empty array' => [[]],
    'every entry' => [[
        'consistency' => 4,
        'serial_consistency' => 9,
        'page_size' => 1,
        'paging_state_token' => "\x00\x01tok\xff",
        'timeout' => 2.5,
        'arguments' => ['a' => 1, 2],
        'retry_policy' => $policy,
        'timestamp' => '1234567890123456',
        'unknown' => 'ignored',
    ]],
    'null timeout, integer timestamp' => [['timeout' => null, 'timestamp' => -5, 'page_size' => 2147483647]],
    'timestamp in other bases' => [['timestamp' => '0x1f', 'timeout' => 1]],
    'octal timestamp' => [['timestamp' => '-017']],
];
foreach ($cases as $name => $args) {
    echo "$name:\n";
    show(new Qor\ExecutionOptions(...$args), $names);
}
$options = new Qor\ExecutionOptions(['consistency' => 1]);
var_dump($options == new Qor\ExecutionOptions(), $options->missing, $options->PageSize);
?>
--EXPECT--
no argument:
  consistency: NULL
  serialConsistency: NULL
  pageSize: NULL
  pagingStateToken: NULL
  timeout: NULL
  arguments: NULL
  retryPolicy: NULL
  timestamp: NULL
null:
  consistency: NULL
  serialConsistency: NULL
  pageSize: NULL
  pagingStateToken: NULL
  timeout: NULL
  arguments: NULL
  retryPolicy: NULL
  timestamp: NULL
empty array:
  consistency: NULL
  serialConsistency: NULL
  pageSize: NULL
  pagingStateToken: NULL
  timeout: NULL
  arguments: NULL
  retryPolicy: NULL
  timestamp: NULL
every entry:
  consistency: 4
  serialConsistency: 9
  pageSize: 1
  pagingStateToken: '0001746f6bff'
  timeout: 2.5
  arguments: array (
  'a' => 1,
  0 => 2,
)
  retryPolicy: Qor\RetryPolicy\Fallthrough
  timestamp: '1234567890123456'
null timeout, integer timestamp:
  consistency: NULL
  serialConsistency: NULL
  pageSize: 2147483647
  pagingStateToken: NULL
  timeout: NULL
  arguments: NULL
  retryPolicy: NULL
  timestamp: '-5'
timestamp in other bases:
  consistency: NULL
  serialConsistency: NULL
  pageSize: NULL
  pagingStateToken: NULL
  timeout: 1
  arguments: NULL
  retryPolicy: NULL
  timestamp: '31'
octal timestamp:
  consistency: NULL
  serialConsistency: NULL
  pageSize: NULL
  pagingStateToken: NULL
  timeout: NULL
  arguments: NULL
  retryPolicy: NULL
  timestamp: '-15'
bool(true)
NULL
NULL
