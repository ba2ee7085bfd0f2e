--TEST--
Rows: 12,000 rows paged 5000, 5000, 2000; repeated and asynchronous fetches send one request each
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--FILE--
<?php
require __DIR__ . '/../common.inc';

$session = qor_sim_cluster()->build()->connect();
$session->execute(new Qor\SimpleStatement("CREATE KEYSPACE IF NOT EXISTS qor_paging WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}"));
$session->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS qor_paging.t (p int, c int, PRIMARY KEY (p, c))'));
$session->execute(new Qor\SimpleStatement('TRUNCATE qor_paging.t'));
$insert = $session->prepare('INSERT INTO qor_paging.t (p, c) VALUES (?, ?)');
for ($start = 0; $start < 12000; $start += 500) {
    $batch = new Qor\BatchStatement(Qor::BATCH_UNLOGGED);
    for ($c = $start; $c < $start + 500; $c++) {
        $batch->add($insert, [1, $c]);
    }
    $session->execute($batch);
}
$select = new Qor\SimpleStatement('SELECT c FROM qor_paging.t WHERE p = 1');
qor_sim_clear_logs();

$page = $session->execute($select, new Qor\ExecutionOptions(['page_size' => 5000]));
$sizes = [];
$sum = 0;
while ($page !== null) {
    $sizes[] = $page->count() . ($page->isLastPage() ? ' last' : '');
    foreach ($page as $row) {
        $sum += $row['c'];
    }
    $again = $page->nextPage();
    $next = $page->nextPage();
    // Two fetches of one page: one request, two page objects over the same rows.
    if ($next !== null && ($next === $again || $next->first() !== $again->first())) {
        echo "repeated fetch differs\n";
    }
    $page = $next;
}
echo implode(', ', $sizes), "\n";
var_dump($sum === array_sum(range(0, 11999)));
$requests = qor_sim_requests('SELECT c FROM qor_paging.t');
echo count($requests), ' requests, page sizes ', implode('/', array_column($requests, 'page_size')),
    ', paging states ', count(array_filter(array_column($requests, 'paging_state'))), "\n";

// Through futures: twice the same future, and a later nextPage takes its result.
qor_sim_clear_logs();
$first = $session->executeAsync($select, new Qor\ExecutionOptions(['page_size' => 5000]))->get();
$future = $first->nextPageAsync();
var_dump($future === $first->nextPageAsync(), get_class($future));
$second = $future->get();
$same = $first->nextPage();
var_dump($second->count(), $same->count(), $second === $same, $second->first() === $same->first());
// nextPage first, then nextPageAsync: a future that already holds the page.
$third = $second->nextPage(10);
$ready = $second->nextPageAsync();
var_dump(get_class($ready), $ready->get()->count(), $third->count(), $third->isLastPage());
var_dump($third->nextPage(), $third->pagingStateToken(), $third->nextPageAsync()->get());
var_dump(strlen($first->pagingStateToken()) > 0);
echo count(qor_sim_requests('SELECT c FROM qor_paging.t')), " requests\n";

// A paging state token of an earlier page resumes from there.
$resumed = $session->execute($select, new Qor\ExecutionOptions(['page_size' => 5000,
    'paging_state_token' => $first->pagingStateToken()]));
var_dump($resumed->first() === $second->first());
$session->close();
?>
--EXPECT--
5000, 5000, 2000 last
bool(true)
3 requests, page sizes 5000/5000/5000, paging states 2
bool(true)
string(14) "Qor\FutureRows"
int(5000)
int(5000)
bool(false)
bool(true)
string(15) "Qor\FutureValue"
int(2000)
int(2000)
bool(true)
NULL
NULL
NULL
bool(true)
3 requests
bool(true)
