--TEST--
Rows: count, iteration, positions, first and the state of a last page
--FILE--
<?php
$rows = Qor\Testing\rows([['k' => 'a', 'v' => 1], ['k' => 'b', 'v' => 2], ['k' => 'c', 'v' => 3]]);
var_dump($rows instanceof Iterator, $rows instanceof ArrayAccess, $rows instanceof Countable);
echo 'count: ', $rows->count(), "\n";
foreach ($rows as $index => $row) {
    echo "$index => {$row['k']}{$row['v']}\n";
}
var_dump($rows->valid(), $rows->key(), $rows->current());
$rows->rewind();
$rows->next();
// first reads index 0 and leaves the position where it was.
echo 'first: ', $rows->first()['k'], ', position: ', $rows->key(), "\n";
echo 'offset 2: ', $rows[2]['k'], "\n";
var_dump(isset($rows[2]), isset($rows[3]), $rows[3], $rows->offsetExists(0));
echo "last page:\n";
var_dump($rows->isLastPage(), $rows->pagingStateToken(), $rows->nextPage(), $rows->nextPage(1));
$future = $rows->nextPageAsync();
echo get_class($future), "\n";
var_dump($future->get());
try {
    count($rows);
} catch (TypeError $e) {
    echo $e->getMessage(), "\n";
}
$empty = Qor\Testing\rows([]);
var_dump($empty->count(), $empty->first(), $empty->valid(), $empty->current(), $empty->key());
var_dump($rows == $empty, $rows);
?>
--EXPECT--
bool(true)
bool(true)
bool(false)
count: 3
0 => a1
1 => b2
2 => c3
bool(false)
NULL
NULL
first: a, position: 1
offset 2: c
bool(true)
bool(false)
NULL
bool(true)
last page:
bool(true)
NULL
NULL
NULL
Qor\FutureValue
NULL
count(): Argument #1 ($value) must be of type Countable|array, Qor\Rows given
int(0)
NULL
bool(false)
NULL
NULL
bool(true)
object(Qor\Rows)#1 (0) {
}
