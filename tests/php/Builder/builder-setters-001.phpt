--TEST--
Cluster\Builder: every setter stores its value, as the properties view shows, and returns the builder
--INI--
zend.exception_ignore_args=0
--FILE--
<?php
$ssl = Qor::ssl()->build();
$policy = new Qor\RetryPolicy\DefaultPolicy();
$generator = new Qor\TimestampGenerator\Monotonic();
// [call, arguments, the view's entries that change]
$cases = [
    ['withDefaultConsistency', [Qor::CONSISTENCY_QUORUM], ['defaultConsistency' => 4]],
    ['withDefaultPageSize', [100], ['defaultPageSize' => 100]],
    ['withDefaultPageSize', [null], ['defaultPageSize' => -1]],
    ['withDefaultTimeout', [2.5], ['defaultTimeout' => 2.5]],
    ['withDefaultTimeout', [3], ['defaultTimeout' => 3]],
    ['withContactPoints', ['10.0.0.1', '10.0.0.2'], ['contactPoints' => '10.0.0.1,10.0.0.2']],
    ['withPort', [65535], []],
    ['withRoundRobinLoadBalancingPolicy', [], ['loadBalancingPolicy' => 1]],
    ['withDatacenterAwareRoundRobinLoadBalancingPolicy', ['dc1', 2, true],
        ['loadBalancingPolicy' => 2, 'localDatacenter' => 'dc1', 'hostPerRemoteDatacenter' => 2,
         'useRemoteDatacenterForLocalConsistencies' => true]],
    ['withBlackListHosts', ['10.0.0.1', '10.0.0.2,10.0.0.3'], ['blacklist_hosts' => '10.0.0.1,10.0.0.2,10.0.0.3']],
    ['withWhiteListHosts', ['10.0.0.1'], ['whitelist_hosts' => '10.0.0.1']],
    ['withBlackListDCs', ['dc2', 'dc3'], ['blacklist_dcs' => 'dc2,dc3']],
    ['withWhiteListDCs', ['dc1'], ['whitelist_dcs' => 'dc1']],
    ['withTokenAwareRouting', [false], ['useTokenAwareRouting' => false]],
    ['withCredentials', ['alice', 'not shown'], ['username' => 'alice', 'password' => '********']],
    ['withConnectTimeout', [1.5], ['connectTimeout' => 1.5]],
    ['withConnectTimeout', [0.0001], ['connectTimeout' => 0.001]],
    ['withRequestTimeout', [2], ['requestTimeout' => 2.0]],
    ['withRequestTimeout', [0], ['requestTimeout' => 0.0]],
    ['withSSL', [$ssl], ['sslOptions' => $ssl]],
    ['withPersistentSessions', [false], ['usePersistentSessions' => false]],
    ['withProtocolVersion', [3], ['protocolVersion' => 3]],
    ['withIOThreads', [128], ['ioThreads' => 128]],
    ['withConnectionsPerHost', [2], ['coreConnectionPerHost' => 2]],
    ['withConnectionsPerHost', [3, null], ['coreConnectionPerHost' => 3, 'maxConnectionsPerHost' => 3]],
    ['withConnectionsPerHost', [2, 128], ['coreConnectionPerHost' => 2, 'maxConnectionsPerHost' => 128]],
    ['withReconnectInterval', [0.25], ['reconnectInterval' => 0.25]],
    ['withLatencyAwareRouting', [false], ['latencyAwareRouting' => false]],
    ['withTCPNodelay', [false], ['tcpNodelay' => false]],
    ['withTCPKeepalive', [2.5], ['tcpKeepalive' => 2.5]],
    ['withTCPKeepalive', [null], []],
    ['withRetryPolicy', [$policy], ['retryPolicy' => $policy]],
    ['withTimestampGenerator', [$generator], ['timestampGenerator' => $generator]],
    ['withSchemaMetadata', [false], ['schemaMetadata' => false]],
    ['withHostnameResolution', [], ['hostnameResolution' => true]],
    ['withRandomizedContactPoints', [false], ['randomizedContactPoints' => false]],
    ['withConnectionHeartbeatInterval', [0], ['connectionHeartbeatInterval' => 0]],
    ['withConnectionHeartbeatInterval', [1.2], ['connectionHeartbeatInterval' => 2]],
];

$fresh = get_object_vars(Qor::cluster());
echo count($fresh), " entries\n";
foreach ($cases as [$method, $args, $changes]) {
    $builder = Qor::cluster();
    $same = $builder->$method(...$args) === $builder;
    $view = get_object_vars($builder);
    $diff = [];
    foreach ($view as $key => $value) {
        if ($value !== $fresh[$key]) $diff[$key] = $value;
    }
    if (!$same || $diff !== $changes) {
        echo "$method: ", $same ? '' : 'not chained ', var_export($diff, true), "\n";
    }
}
echo "done\n";

// The view of a fresh builder, and the datacenter entries once round robin replaces dc-aware.
var_dump(Qor::cluster());
$builder = Qor::cluster()->withDatacenterAwareRoundRobinLoadBalancingPolicy('dc1', 1, false)
    ->withRoundRobinLoadBalancingPolicy();
var_dump($builder->localDatacenter ?? 'null');
// Never the password, in any output.
$builder = Qor::cluster()->withCredentials('alice', 'hunter2-secret');
echo str_contains(print_r($builder, true) . var_export($builder, true) . json_encode((array) $builder), 'hunter2')
    ? "password shown\n" : "password hidden\n";
try {
    $builder->withCredentials([], 'hunter2-secret');
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
    echo str_contains($e->getTraceAsString(), 'hunter2') ? "in trace\n" : "not in trace\n";
}
?>
--EXPECTF--
33 entries
done
object(Qor\Cluster\Builder)#%d (33) {
  ["contactPoints"]=>
  string(9) "127.0.0.1"
  ["loadBalancingPolicy"]=>
  int(0)
  ["localDatacenter"]=>
  NULL
  ["hostPerRemoteDatacenter"]=>
  NULL
  ["useRemoteDatacenterForLocalConsistencies"]=>
  NULL
  ["useTokenAwareRouting"]=>
  bool(true)
  ["username"]=>
  NULL
  ["password"]=>
  NULL
  ["connectTimeout"]=>
  float(5)
  ["requestTimeout"]=>
  float(12)
  ["sslOptions"]=>
  NULL
  ["defaultConsistency"]=>
  int(10)
  ["defaultPageSize"]=>
  int(5000)
  ["defaultTimeout"]=>
  NULL
  ["usePersistentSessions"]=>
  bool(true)
  ["protocolVersion"]=>
  int(4)
  ["ioThreads"]=>
  int(1)
  ["coreConnectionPerHost"]=>
  int(1)
  ["maxConnectionsPerHost"]=>
  int(2)
  ["reconnectInterval"]=>
  float(2)
  ["latencyAwareRouting"]=>
  bool(true)
  ["tcpNodelay"]=>
  bool(true)
  ["tcpKeepalive"]=>
  NULL
  ["retryPolicy"]=>
  NULL
  ["timestampGenerator"]=>
  NULL
  ["schemaMetadata"]=>
  bool(true)
  ["blacklist_hosts"]=>
  NULL
  ["whitelist_hosts"]=>
  NULL
  ["blacklist_dcs"]=>
  NULL
  ["whitelist_dcs"]=>
  NULL
  ["hostnameResolution"]=>
  bool(false)
  ["randomizedContactPoints"]=>
  bool(true)
  ["connectionHeartbeatInterval"]=>
  int(30)
}
string(4) "null"
password hidden

Warning: Array to string conversion in %s on line 75
username must be a string, Array given
not in trace
