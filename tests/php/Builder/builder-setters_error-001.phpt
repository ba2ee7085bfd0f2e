--TEST--
Cluster\Builder: refused arguments, their messages, and the builder left as it was
--FILE--
<?php
class ScriptPolicy implements Qor\RetryPolicy {}

$cases = [
    ['withDefaultConsistency', [11]], ['withDefaultConsistency', [-1]], ['withDefaultConsistency', ['1']],
    ['withDefaultPageSize', [0]], ['withDefaultPageSize', [1.5]],
    ['withDefaultTimeout', [0]], ['withDefaultTimeout', [-1.5]], ['withDefaultTimeout', ['2']],
    ['withDefaultTimeout', [INF]],
    ['withContactPoints', ['10.0.0.1', 5]],
    ['withPort', [0]], ['withPort', [65536]], ['withPort', ['9042']],
    ['withDatacenterAwareRoundRobinLoadBalancingPolicy', ['dc1', -1, true]],
    ['withDatacenterAwareRoundRobinLoadBalancingPolicy', ['dc1', '1', true]],
    ['withBlackListHosts', [null]], ['withWhiteListHosts', ['a', true]],
    ['withBlackListDCs', [1]], ['withWhiteListDCs', [1.5]],
    ['withCredentials', [1, 'p']], ['withCredentials', ['u', null]],
    ['withConnectTimeout', [0]], ['withConnectTimeout', [-0.5]], ['withConnectTimeout', [NAN]],
    ['withConnectTimeout', [2147484]], ['withConnectTimeout', [2147483.648]],
    ['withRequestTimeout', [-1]], ['withRequestTimeout', [1e10]],
    ['withProtocolVersion', [0]], ['withProtocolVersion', ['4']], ['withProtocolVersion', [2 ** 32 + 4]],
    ['withIOThreads', [0]], ['withIOThreads', [129]],
    ['withConnectionsPerHost', [0]], ['withConnectionsPerHost', [129]],
    ['withConnectionsPerHost', [4, 2]], ['withConnectionsPerHost', [4, 129]],
    ['withConnectionsPerHost', [4, '8']],
    ['withReconnectInterval', [0]], ['withReconnectInterval', [3000000]],
    ['withTCPKeepalive', [0]], ['withTCPKeepalive', [false]],
    ['withConnectionHeartbeatInterval', [-1]], ['withConnectionHeartbeatInterval', ['30']],
    ['withRetryPolicy', [new ScriptPolicy()]],
];
$fresh = get_object_vars(Qor::cluster());
foreach ($cases as [$method, $args]) {
    $builder = Qor::cluster();
    try {
        $builder->$method(...$args);
        echo "$method: accepted\n";
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo "$method: ", $e->getMessage(), $e->getCode() !== 0 ? ' (code ' . $e->getCode() . ')' : '', "\n";
    }
    $changed = array_keys(array_filter(get_object_vars($builder), fn($v, $k) => $v !== $fresh[$k],
        ARRAY_FILTER_USE_BOTH));
    if ($changed) echo "  changed: ", implode(', ', $changed), "\n";
}

// The engine's own checks for typed parameters.
foreach ([fn() => Qor::cluster()->withSSL(new stdClass()), fn() => Qor::cluster()->withRequestTimeout('x'),
          fn() => Qor::cluster()->withTokenAwareRouting([])] as $call) {
    try {
        $call();
    } catch (TypeError $e) {
        echo get_class($e), "\n";
    }
}

// The driver refuses an empty datacenter name when the cluster is built.
try {
    Qor::cluster()->withPersistentSessions(false)
        ->withDatacenterAwareRoundRobinLoadBalancingPolicy('', 0, false)->build();
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getCode(), ': ', $e->getMessage(), "\n";
}
?>
--EXPECT--
withDefaultConsistency: consistency must be one of Qor::CONSISTENCY_*, 11 given
withDefaultConsistency: consistency must be one of Qor::CONSISTENCY_*, -1 given
withDefaultConsistency: consistency must be one of Qor::CONSISTENCY_*, '1' given
withDefaultPageSize: pageSize must be a positive integer or null, 0 given
withDefaultPageSize: pageSize must be a positive integer or null, 1.5 given
withDefaultTimeout: timeout must be a number of seconds greater than zero or null, 0 given
withDefaultTimeout: timeout must be a number of seconds greater than zero or null, -1.5 given
withDefaultTimeout: timeout must be a number of seconds greater than zero or null, '2' given
withDefaultTimeout: timeout must be a number of seconds greater than zero or null, INF given
withContactPoints: host must be a string ip address or hostname, 5 given
withPort: port must be an integer between 1 and 65535, 0 given
withPort: port must be an integer between 1 and 65535, 65536 given
withPort: port must be an integer between 1 and 65535, '9042' given
withDatacenterAwareRoundRobinLoadBalancingPolicy: hostPerRemoteDatacenter must be a positive integer, -1 given
withDatacenterAwareRoundRobinLoadBalancingPolicy: hostPerRemoteDatacenter must be a positive integer, '1' given
withBlackListHosts: hosts must be a string ip address or hostname,  given
withWhiteListHosts: hosts must be a string ip address or hostname, 1 given
withBlackListDCs: dcs must be a string, 1 given
withWhiteListDCs: dcs must be a string, 1.5 given
withCredentials: username must be a string, 1 given
withCredentials: password must be a string,  given
withConnectTimeout: timeout must be a positive number, 0 given
withConnectTimeout: timeout must be a positive number, -0.5 given
withConnectTimeout: timeout must be a positive number, NAN given
withConnectTimeout: timeout must be a number of seconds no greater than 2147483, 2147484 given
withConnectTimeout: timeout must be a number of seconds no greater than 2147483, 2147483.648 given
withRequestTimeout: timeout must be a number of seconds between 0 and 2147483, -1 given
withRequestTimeout: timeout must be a number of seconds between 0 and 2147483, 10000000000 given
withProtocolVersion: version must be must be >= 1, 0 given
withProtocolVersion: version must be must be >= 1, '4' given
withProtocolVersion: version must be must be >= 1, 4294967300 given
withIOThreads: count must be a number between 1 and 128, 0 given
withIOThreads: count must be a number between 1 and 128, 129 given
withConnectionsPerHost: core must be a number between 1 and 128, 0 given
withConnectionsPerHost: core must be a number between 1 and 128, 129 given
withConnectionsPerHost: max must be greater than core, 2 given
  changed: coreConnectionPerHost
withConnectionsPerHost: max must be less than 128, 129 given
  changed: coreConnectionPerHost
withConnectionsPerHost: max must be a number between 1 and 128, '8' given
  changed: coreConnectionPerHost
withReconnectInterval: interval must be a positive number, 0 given
withReconnectInterval: interval must be a number of seconds no greater than 2147483, 3000000 given
withTCPKeepalive: delay must be a positive number or null, 0 given
withTCPKeepalive: delay must be a positive number or null,  given
withConnectionHeartbeatInterval: interval must be a positive number (or 0 to disable), -1 given
withConnectionHeartbeatInterval: interval must be a positive number (or 0 to disable), '30' given
withRetryPolicy: policy must be an instance of one of the Qor\RetryPolicy classes, an instance of ScriptPolicy given
TypeError
TypeError
TypeError
16777217: Bad parameters
