--TEST--
FutureClose, FutureValue, FuturePreparedStatement: held errors, values, and futures a script made
--FILE--
<?php
$close = Qor\Testing\closeUnconnected();
for ($i = 0; $i < 2; $i++) {
    try {
        $close->get(0.5);
    } catch (Qor\Exception\RuntimeException $e) {
        echo $e->getMessage(), ' (', $e->getCode() === 0x01000017 ? 'unable to close' : $e->getCode(), ")\n";
    }
}
var_dump((new Qor\FutureValue())->get(), (new Qor\FutureValue())->get('ignored'));
foreach ([new Qor\FutureClose(), new Qor\FuturePreparedStatement(), new Qor\FutureRows()] as $future) {
    try {
        $future->get();
    } catch (Qor\Exception\LogicException $e) {
        echo get_class($future), ': ', $e->getMessage(), "\n";
    }
}
var_dump($close == new Qor\FutureClose(), $close == new Qor\FutureValue(), $close instanceof Qor\Future);
try {
    clone $close;
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
?>
--EXPECT--
Already closing or closed (unable to close)
Already closing or closed (unable to close)
NULL
NULL
Qor\FutureClose: The future holds no driver work.
Qor\FuturePreparedStatement: The future holds no driver work.
Qor\FutureRows: The future holds no driver work.
bool(true)
bool(false)
bool(true)
Trying to clone an uncloneable object of class Qor\FutureClose
