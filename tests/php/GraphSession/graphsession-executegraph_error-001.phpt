--TEST--
Session: executeGraph refuses bad statements, options and arguments before anything is sent
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

qor_sim_control('DELETE', '/rules');
qor_graph_rows('g.E()', ['{"result":1}']);
$session = qor_sim_cluster()->build()->connect();
$handle = fopen('php://memory', 'r');
$cyclic = ['a' => 1];
$cyclic['self'] = &$cyclic;

$cases = [
    'statement int' => [5, null],
    'statement object' => [new Qor\SimpleStatement('g.E()'), null],
    'arguments string' => ['g.E()', ['arguments' => 'x']],
    'arguments list' => ['g.E()', ['arguments' => [1, 2]]],
    'graph_name int' => ['g.E()', ['graph_name' => 5]],
    'graph_source null' => ['g.E()', ['graph_source' => null]],
    'read_consistency' => ['g.E()', ['read_consistency' => 42]],
    'request_timeout 0' => ['g.E()', ['request_timeout' => 0]],
    'request_timeout -1.5' => ['g.E()', ['request_timeout' => -1.5]],
    'request_timeout NAN' => ['g.E()', ['request_timeout' => NAN]],
    'request_timeout 1e300' => ['g.E()', ['request_timeout' => 1e300]],
    'request_timeout "1"' => ['g.E()', ['request_timeout' => '1']],
    'timestamp float' => ['g.E()', ['timestamp' => 1.5]],
    'resource' => ['g.E()', ['arguments' => ['r' => $handle]]],
    'object' => ['g.E()', ['arguments' => ['o' => new stdClass()]]],
    'nested resource' => ['g.E()', ['arguments' => ['l' => [1, [$handle]]]]],
    'cycle' => ['g.E()', ['arguments' => ['c' => $cyclic]]],
    'map int keys' => ['g.E()', ['arguments' => ['m' => Qor\Type::map(Qor\Type::int(), Qor\Type::int())->create(1, 2)]]],
];
qor_sim_clear_logs();
foreach ($cases as $name => [$statement, $options]) {
    echo str_pad($name, 24), qor_try(fn() => $session->executeGraph($statement, $options)), "\n";
    echo str_pad('', 24), qor_try(fn() => $session->executeGraphAsync($statement, $options)), "\n";
}
// The unparsable timestamp text: the parser's exception comes first, then the argument error.
try {
    $session->executeGraph('g.E()', ['timestamp' => '12ab']);
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n  after ", get_class($e->getPrevious()), "\n";
}
var_dump(qor_graph_request('g.E()'));
$session->close();
// The self-referencing array is a cycle only the collector frees.
unset($cases, $cyclic);
gc_collect_cycles();
?>
--EXPECT--
statement int           Qor\Exception\InvalidArgumentException: statement must be a string or an instance of Qor\Graph\SimpleStatement, 5 given
                        Qor\Exception\InvalidArgumentException: statement must be a string or an instance of Qor\Graph\SimpleStatement, 5 given
statement object        Qor\Exception\InvalidArgumentException: statement must be a string or an instance of Qor\Graph\SimpleStatement, an instance of Qor\SimpleStatement given
                        Qor\Exception\InvalidArgumentException: statement must be a string or an instance of Qor\Graph\SimpleStatement, an instance of Qor\SimpleStatement given
arguments string        Qor\Exception\InvalidArgumentException: arguments must be an array, 'x' given
                        Qor\Exception\InvalidArgumentException: arguments must be an array, 'x' given
arguments list          Qor\Exception\InvalidArgumentException: arguments must be an array of key/value pairs
                        Qor\Exception\InvalidArgumentException: arguments must be an array of key/value pairs
graph_name int          Qor\Exception\InvalidArgumentException: graph_name must be a string, 5 given
                        Qor\Exception\InvalidArgumentException: graph_name must be a string, 5 given
graph_source null       Qor\Exception\InvalidArgumentException: graph_source must be a string,  given
                        Qor\Exception\InvalidArgumentException: graph_source must be a string,  given
read_consistency        Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 42 given
                        Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 42 given
request_timeout 0       Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, 0 given
                        Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, 0 given
request_timeout -1.5    Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, -1.5 given
                        Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, -1.5 given
request_timeout NAN     Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, NAN given
                        Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, NAN given
request_timeout 1e300   Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, 1.0E+300 given
                        Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, 1.0E+300 given
request_timeout "1"     Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, '1' given
                        Qor\Exception\InvalidArgumentException: request_timeout must be a number of seconds greater than zero or null, '1' given
timestamp float         Qor\Exception\InvalidArgumentException: timestamp must be an integer or integer string, 1.5 given
                        Qor\Exception\InvalidArgumentException: timestamp must be an integer or integer string, 1.5 given
resource                Qor\Exception\InvalidArgumentException: Unsupported graph argument of type resource
                        Qor\Exception\InvalidArgumentException: Unsupported graph argument of type resource
object                  Qor\Exception\InvalidArgumentException: Unsupported graph argument of type stdClass
                        Qor\Exception\InvalidArgumentException: Unsupported graph argument of type stdClass
nested resource         Qor\Exception\InvalidArgumentException: Unsupported graph argument of type resource
                        Qor\Exception\InvalidArgumentException: Unsupported graph argument of type resource
cycle                   Qor\Exception\InvalidArgumentException: Graph arguments nest too deeply
                        Qor\Exception\InvalidArgumentException: Graph arguments nest too deeply
map int keys            Qor\Exception\InvalidArgumentException: A map graph argument needs text keys
                        Qor\Exception\InvalidArgumentException: A map graph argument needs text keys
Qor\Exception\InvalidArgumentException: timestamp must be unable to convert string to integer, '12ab' given
  after Qor\Exception\InvalidArgumentException
NULL
