--TEST--
BatchStatement: batch types and the statements a batch takes
--FILE--
<?php
foreach ([[], [0], [1], [2], [-1], [3], ['1'], [1.0]] as $args) {
    try {
        new Qor\BatchStatement(...$args);
        echo json_encode($args), ": accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo json_encode($args), ': ', $e->getMessage(), "\n";
    }
}
$batch = new Qor\BatchStatement(1);
$simple = new Qor\SimpleStatement('INSERT INTO t (k) VALUES (?)');
// The same statement twice, with and without arguments, and with null.
var_dump($batch->add($simple, ['a']));
$batch->add($simple);
$batch->add($simple, null);
try {
    $batch->add(new Qor\BatchStatement());
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
try {
    $batch->add(new stdClass());
} catch (TypeError $e) {
    echo $e->getMessage(), "\n";
}
class ScriptStatement implements Qor\Statement {}
try {
    $batch->add(new ScriptStatement());
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
// A batch whose arguments lead back to itself is still collected.
$cycle = new Qor\BatchStatement();
$cycle->add($simple, [$cycle]);
unset($cycle);
var_dump(gc_collect_cycles() >= 1);
?>
--EXPECT--
[]: accepted
[0]: accepted
[1]: accepted
[2]: accepted
[-1]: type must be one of Qor::BATCH_TYPE_*, -1 given
[3]: type must be one of Qor::BATCH_TYPE_*, 3 given
["1"]: type must be one of Qor::BATCH_TYPE_*, '1' given
[1]: type must be one of Qor::BATCH_TYPE_*, 1 given
NULL
statement must be an instance of Qor\SimpleStatement or Qor\PreparedStatement, an instance of Qor\BatchStatement given
Qor\BatchStatement::add(): Argument #1 ($statement) must be of type Qor\Statement, stdClass given
statement must be an instance of Qor\SimpleStatement or Qor\PreparedStatement, an instance of ScriptStatement given
bool(true)
