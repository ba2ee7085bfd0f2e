--TEST--
Session: execute through each load-balancing and routing choice; the nodes' request logs show who served
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

/**
 * How many requests each node (1-3) answered with a result: QUERY requests of that text, or any
 * EXECUTE (one that a node answers with UNPREPARED is sent again after a prepare).
 */
function served(string $what): string
{
    $counts = [];
    for ($node = 1; $node <= 3; $node++) {
        $log = qor_sim_control('GET', "/nodes/$node/log");
        $counts[] = count(array_filter($log, fn($e) => ($e['response'] ?? null) === 'RESULT'
            && ($what === 'EXECUTE' ? $e['opcode'] === 'EXECUTE' : ($e['query'] ?? null) === $what)));
    }
    return implode('/', $counts);
}

function clear_logs(): void
{
    for ($node = 1; $node <= 3; $node++) qor_sim_control('DELETE', "/nodes/$node/log");
}

function run(Qor\Cluster\Builder $builder, string $name, int $times = 9): void
{
    $session = $builder->withLatencyAwareRouting(false)->build()->connect();
    $query = "SELECT * FROM php_lb.t WHERE k = 0 -- $name";
    clear_logs();
    for ($i = 0; $i < $times; $i++) $session->execute(new Qor\SimpleStatement($query));
    echo str_pad($name, 28), served($query), "\n";
    $session->close();
}

$setup = qor_sim_cluster()->build()->connect();
$setup->execute(new Qor\SimpleStatement(
    "CREATE KEYSPACE IF NOT EXISTS php_lb WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}"));
$setup->execute(new Qor\SimpleStatement('CREATE TABLE IF NOT EXISTS php_lb.t (k int PRIMARY KEY, v text)'));
$setup->close();

// Token-aware routing sends each key to its replica (replication factor 1: one node per key, the
// same one from every session); without it the same statement goes round the nodes.
$replicas = [];
foreach ([true, true, false] as $tokenAware) {
    $session = qor_sim_cluster()->withRoundRobinLoadBalancingPolicy()->withLatencyAwareRouting(false)
        ->withTokenAwareRouting($tokenAware)->build()->connect('php_lb');
    $select = $session->prepare('SELECT v FROM t WHERE k = ?');
    $spread = [];
    for ($key = 0; $key < 6; $key++) {
        clear_logs();
        for ($i = 0; $i < 6; $i++) {
            $session->execute($select, new Qor\ExecutionOptions(['arguments' => [$key]]));
        }
        $spread[] = served('EXECUTE');
    }
    $oneNode = array_filter($spread, fn($s) => in_array($s, ['6/0/0', '0/6/0', '0/0/6'], true));
    echo $tokenAware ? 'token-aware' : 'not token-aware', ': ', count($oneNode), " of 6 keys on one node\n";
    if ($tokenAware) $replicas[] = $spread;
    $session->close();
}
var_dump($replicas[0] === $replicas[1]);

run(qor_sim_cluster()->withRoundRobinLoadBalancingPolicy(), 'round robin');
run(qor_sim_cluster()->withWhiteListHosts('127.0.0.2'), 'white list 127.0.0.2');
run(qor_sim_cluster()->withBlackListHosts('127.0.0.1', '127.0.0.3'), 'black list 127.0.0.1,.3');
run(qor_sim_cluster()->withContactPoints('127.0.0.3')->withRoundRobinLoadBalancingPolicy()
    ->withBlackListHosts('127.0.0.1'), 'black list 127.0.0.1', 8);

// Node 3 moves to a second data center for the data-center cases.
qor_sim_control('POST', '/nodes/3/location', '{"data_center": "dc2"}');
run(qor_sim_cluster()->withDatacenterAwareRoundRobinLoadBalancingPolicy('dc1', 0, false), 'dc-aware dc1', 8);
run(qor_sim_cluster()->withContactPoints('127.0.0.3')
    ->withDatacenterAwareRoundRobinLoadBalancingPolicy('dc2', 0, false), 'dc-aware dc2');
run(qor_sim_cluster()->withRoundRobinLoadBalancingPolicy()->withWhiteListDCs('dc2'), 'white list dc2');
run(qor_sim_cluster()->withRoundRobinLoadBalancingPolicy()->withBlackListDCs('dc2'), 'black list dc2', 8);
qor_sim_control('POST', '/nodes/3/location', '{"data_center": "dc1"}');

?>
--EXPECT--
token-aware: 6 of 6 keys on one node
token-aware: 6 of 6 keys on one node
not token-aware: 0 of 6 keys on one node
bool(true)
round robin                 3/3/3
white list 127.0.0.2        0/9/0
black list 127.0.0.1,.3     0/9/0
black list 127.0.0.1        0/4/4
dc-aware dc1                4/4/0
dc-aware dc2                0/0/9
white list dc2              0/0/9
black list dc2              4/4/0
