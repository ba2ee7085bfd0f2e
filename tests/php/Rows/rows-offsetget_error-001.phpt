--TEST--
Rows: offsets that are refused, and rows that cannot be changed or made by a script
--FILE--
<?php
$rows = Qor\Testing\rows([['k' => 'a']]);
foreach (['minus one' => -1, 'string zero' => '0', 'float' => 0.0, 'null' => null] as $name => $offset) {
    foreach (['offsetGet', 'offsetExists'] as $method) {
        try {
            $rows->$method($offset);
        } catch (Qor\Exception\InvalidArgumentException $e) {
            echo "$name, $method: ", $e->getMessage(), "\n";
        }
    }
}
try {
    $rows[0] = ['k' => 'b'];
} catch (Qor\Exception\DomainException $e) {
    echo $e->getMessage(), "\n";
}
try {
    unset($rows[0]);
} catch (Qor\Exception\DomainException $e) {
    echo $e->getMessage(), "\n";
}
echo $rows[0]['k'], "\n";
try {
    new Qor\Rows();
} catch (Qor\Exception\LogicException $e) {
    echo $e->getMessage(), "\n";
}
try {
    clone $rows;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
minus one, offsetGet: offset must be a positive integer, -1 given
minus one, offsetExists: offset must be a positive integer, -1 given
string zero, offsetGet: offset must be a positive integer, '0' given
string zero, offsetExists: offset must be a positive integer, '0' given
float, offsetGet: offset must be a positive integer, 0 given
float, offsetExists: offset must be a positive integer, 0 given
null, offsetGet: offset must be a positive integer,  given
null, offsetExists: offset must be a positive integer,  given
Cannot overwrite a row at a given offset, rows are immutable.
Cannot delete a row at a given offset, rows are immutable.
a
Instantiation of a Qor\Rows objects directly is not supported, call Qor\Session::execute() or Qor\FutureRows::get() instead.
Trying to clone an uncloneable object of class Qor\Rows
