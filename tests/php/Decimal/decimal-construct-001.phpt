--TEST--
Decimal: construction from ints, exact floats, decimal text and Decimals, and the refusals
--FILE--
<?php
require __DIR__ . '/../common.inc';
use Qor\Decimal;

$cases = [
    'int' => -42,
    'float 0.5' => 0.5,
    'float 3.0' => 3.0,
    'float -0.0' => -0.0,
    'float 0.1' => 0.1,
    'float 1e20' => 1e20,
    'float -1.25' => -1.25,
    'smallest float' => 5e-324,
    'NaN' => NAN,
    'infinity' => -INF,
    'text 1.50' => '1.50',
    'text 123.4500' => '123.4500',
    'text -.5' => '-.5',
    'text 0.5' => '0.5',
    'text 1.5e3' => '1.5e3',
    'text 12E-2' => '12E-2',
    'text 1e+5' => '1e+5',
    'text octal' => '010',
    'text hex' => '0x1f',
    'text -0b11' => '-0b11',
    'text octal 09' => '09',
    'text 0e5' => '0e5',
    'long text' => '-123456789012345678901234567890.123456789',
    'two dots' => '1.2.3',
    'hash sign' => '1#',
    'double sign' => '--5',
    'no exponent' => '1e',
    'no exponent +' => '1e+',
    'bad exponent' => '1ex',
    'sign only' => '+',
    'point only' => '.',
    'minus only' => '-',
    'hex letter' => '1a',
    'blank' => ' 1',
    'exponent past scale' => '1e2147483649',
    'exponent at scale' => '1e-2147483647',
    'Decimal' => new Decimal('2.50'),
    'Varint' => new Qor\Varint(1),
    'null' => null,
];
foreach ($cases as $name => $value) {
    $r = qor_try(fn() => new Decimal($value));
    echo str_pad($name, 19), ' ', $r instanceof Decimal ? $r->value() . ' scale ' . $r->scale() : $r, "\n";
}
?>
--EXPECT--
int                 -42 scale 0
float 0.5           5 scale 1
float 3.0           3 scale 0
float -0.0          0 scale 0
float 0.1           1000000000000000055511151231257827021181583404541015625 scale 55
float 1e20          100000000000000000000 scale 0
float -1.25         -125 scale 2
smallest float      4940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923797965646954457177309266567103559397963987747960107818781263007131903114045278458171678489821036887186360569987307230500063874091535649843873124733972731696151400317153853980741262385655911710266585566867681870395603106249319452715914924553293054565444011274801297099995419319894090804165633245247571478690147267801593552386115501348035264934720193790268107107491703332226844753335720832431936092382893458368060106011506169809753078342277318329247904982524730776375927247874656084778203734469699533647017972677717585125660551199131504891101451037862738167250955837389733598993664809941164205702637090279242767544565229087538682506419718265533447265625 scale 1074
NaN                 Qor\Exception\InvalidArgumentException: Value of NaN or +/- infinity is not supported
infinity            Qor\Exception\InvalidArgumentException: Value of NaN or +/- infinity is not supported
text 1.50           150 scale 2
text 123.4500       1234500 scale 4
text -.5            -5 scale 1
text 0.5            5 scale 1
text 1.5e3          15 scale -2
text 12E-2          12 scale 2
text 1e+5           1 scale -5
text octal          8 scale 0
text hex            31 scale 0
text -0b11          -3 scale 0
text octal 09       Qor\Exception\InvalidArgumentException: Invalid integer value: '09', base: 8
text 0e5            Qor\Exception\InvalidArgumentException: Invalid integer value: '0e5', base: 8
long text           -123456789012345678901234567890123456789 scale 9
two dots            Qor\Exception\InvalidArgumentException: Multiple '.' (dots) in the number '1.2.3'
hash sign           Qor\Exception\InvalidArgumentException: Unrecognized character '#' at position 1
double sign         Qor\Exception\InvalidArgumentException: Unrecognized character '-' at position 1
no exponent         Qor\Exception\InvalidArgumentException: No exponent following e or E in value: '1e'
no exponent +       Qor\Exception\InvalidArgumentException: No exponent following e or E in value: '1e+'
bad exponent        Qor\Exception\InvalidArgumentException: Malformed exponent in value: '1ex'
sign only           Qor\Exception\InvalidArgumentException: No digits seen in value: '+'
point only          Qor\Exception\InvalidArgumentException: No digits seen in value: '.'
minus only          Qor\Exception\InvalidArgumentException: Unable to extract integer part of decimal value: '-', -
hex letter          Qor\Exception\InvalidArgumentException: Unable to extract integer part of decimal value: '1a', 1a
blank               Qor\Exception\InvalidArgumentException: Unrecognized character ' ' at position 0
exponent past scale Qor\Exception\RangeException: Value is too small or too big for decimal: '1e2147483649'
exponent at scale   1 scale 2147483647
Decimal             250 scale 2
Varint              Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Decimal, an instance of Qor\Varint given
null                Qor\Exception\InvalidArgumentException: value must be a long, a double, a numeric string or a Qor\Decimal,  given
