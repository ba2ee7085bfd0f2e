--TEST--
Graph\Options\Builder: setters check and chain, timeouts in seconds are range-checked, builds are independent; SimpleStatement takes strings only; none of the graph objects clone
--FILE--
<?php
$builder = Qor::graphOptions();
var_dump($builder instanceof Qor\Graph\Options\Builder);
var_dump($builder->withGraphLanguage('gremlin-groovy')->withGraphSource('a')->withGraphName('g')
    ->withReadConsistency(Qor::CONSISTENCY_QUORUM)->withWriteConsistency(Qor::CONSISTENCY_ONE)
    ->withRequestTimeout(2) === $builder);

function attempt(callable $f): string
{
    try {
        $f();
        return 'ok';
    } catch (Throwable $e) {
        return get_class($e) . ': ' . $e->getMessage();
    }
}

foreach ([1.5, 0.0001, 0, 'abc', -1, -0.0001, NAN, INF, 1e30, PHP_INT_MAX] as $seconds) {
    echo str_pad(var_export($seconds, true), 22), attempt(fn() => $builder->withRequestTimeout($seconds)), "\n";
}
foreach ([11, -1, '1', 1.0, null, 4] as $level) {
    echo str_pad(var_export($level, true), 22), attempt(fn() => $builder->withReadConsistency($level)), "\n";
}
echo attempt(fn() => $builder->withWriteConsistency('QUORUM')), "\n";

$a = $builder->build();
$b = $builder->build();
var_dump($a instanceof Qor\Graph\Options, $a !== $b, $a == $b, $a == $builder);
var_dump(new Qor\Graph\Options() instanceof Qor\Graph\Options);

echo attempt(fn() => new Qor\Graph\SimpleStatement(5)), "\n";
echo attempt(fn() => new Qor\Graph\SimpleStatement()), "\n";
$statement = new Qor\Graph\SimpleStatement('g.V()');
var_dump($statement instanceof Qor\Graph\Statement);
foreach ([$builder, $a, $statement] as $object) {
    echo attempt(fn() => clone $object), "\n";
}
echo attempt(fn() => serialize($a)), "\n";
?>
--EXPECT--
bool(true)
bool(true)
1.5                   ok
0.0001                ok
0                     ok
'abc'                 ok
-1                    Qor\Exception\InvalidArgumentException: timeout must be a positive number, -1 given
-0.0001               Qor\Exception\InvalidArgumentException: timeout must be a positive number, -0.0001 given
NAN                   Qor\Exception\InvalidArgumentException: timeout must be a positive number, NAN given
INF                   Qor\Exception\InvalidArgumentException: timeout must be a positive number, INF given
1.0E+30               Qor\Exception\InvalidArgumentException: timeout must be a positive number, 1.0E+30 given
9223372036854775807   Qor\Exception\InvalidArgumentException: timeout must be a positive number, 9223372036854775807 given
11                    Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 11 given
-1                    Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, -1 given
'1'                   Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, '1' given
1.0                   Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 1 given
NULL                  Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*,  given
4                     ok
Qor\Exception\InvalidArgumentException: consistency must be one of Qor::CONSISTENCY_*, 'QUORUM' given
bool(true)
bool(true)
bool(true)
bool(false)
bool(true)
Qor\Exception\InvalidArgumentException: query must be a string, 5 given
ArgumentCountError: Qor\Graph\SimpleStatement::__construct() expects exactly 1 argument, 0 given
bool(true)
Error: Trying to clone an uncloneable object of class Qor\Graph\Options\Builder
Error: Trying to clone an uncloneable object of class Qor\Graph\Options
Error: Trying to clone an uncloneable object of class Qor\Graph\SimpleStatement
Exception: Serialization of 'Qor\Graph\Options' is not allowed
