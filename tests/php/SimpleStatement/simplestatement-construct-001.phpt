--TEST--
SimpleStatement, PreparedStatement: construction, refusals, comparison and no properties
--FILE--
<?php
$statement = new Qor\SimpleStatement("SELECT * FROM t WHERE k = 'a\0b'");
var_dump($statement instanceof Qor\Statement, $statement == new Qor\SimpleStatement('other'));
var_dump($statement == new Qor\BatchStatement(), $statement);
foreach ([42, null, ['SELECT'], new stdClass()] as $cql) {
    try {
        new Qor\SimpleStatement($cql);
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo $e->getMessage(), "\n";
    }
}
try {
    new Qor\PreparedStatement();
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
try {
    clone $statement;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
try {
    $statement->extra = 1;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECTF--
bool(true)
bool(true)
bool(false)
object(Qor\SimpleStatement)#1 (0) {
}
cql must be a string, 42 given
cql must be a string,  given

Warning: Array to string conversion in %s on line %d
cql must be a string, Array given
cql must be a string, an instance of stdClass given
Call to private Qor\PreparedStatement::__construct() from global scope
Trying to clone an uncloneable object of class Qor\SimpleStatement
Cannot create dynamic property Qor\SimpleStatement::$extra
