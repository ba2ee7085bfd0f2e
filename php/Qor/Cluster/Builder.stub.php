<?php

/** @generate-class-entries */

namespace Qor\Cluster;

/**
 * @strict-properties
 * @not-serializable
 */
final class Builder
{
    public function build(): \Qor\Cluster {}

    public function withDefaultConsistency(mixed $consistency): Builder {}

    public function withDefaultPageSize(mixed $pageSize): Builder {}

    public function withDefaultTimeout(mixed $timeout): Builder {}

    public function withContactPoints(mixed $host, mixed ...$hosts): Builder {}

    public function withPort(mixed $port): Builder {}

    public function withRoundRobinLoadBalancingPolicy(): Builder {}

    public function withDatacenterAwareRoundRobinLoadBalancingPolicy(string $localDatacenter, mixed $hostPerRemoteDatacenter, bool $useRemoteDatacenterForLocalConsistencies): Builder {}

    public function withBlackListHosts(mixed $hosts, mixed ...$moreHosts): Builder {}

    public function withWhiteListHosts(mixed $hosts, mixed ...$moreHosts): Builder {}

    public function withBlackListDCs(mixed $dcs, mixed ...$moreDcs): Builder {}

    public function withWhiteListDCs(mixed $dcs, mixed ...$moreDcs): Builder {}

    public function withTokenAwareRouting(bool $enabled = true): Builder {}

    public function withCredentials(mixed $username, #[\SensitiveParameter] mixed $password): Builder {}

    public function withPlaintextAuthenticator(mixed $username, #[\SensitiveParameter] mixed $password): Builder {}

    public function withGssapiAuthenticator(mixed $service, mixed $principal = UNKNOWN): Builder {}

    public function withConnectTimeout(mixed $timeout): Builder {}

    public function withRequestTimeout(float $timeout): Builder {}

    public function withSSL(\Qor\SSLOptions $options): Builder {}

    public function withGraphOptions(\Qor\Graph\Options $options): Builder {}

    public function withPersistentSessions(bool $enabled = true): Builder {}

    public function withProtocolVersion(mixed $version): Builder {}

    public function withIOThreads(mixed $count): Builder {}

    public function withConnectionsPerHost(mixed $core, mixed $max = null): Builder {}

    public function withReconnectInterval(mixed $interval): Builder {}

    public function withLatencyAwareRouting(bool $enabled = true): Builder {}

    public function withTCPNodelay(bool $enabled = true): Builder {}

    public function withTCPKeepalive(mixed $delay): Builder {}

    public function withRetryPolicy(\Qor\RetryPolicy $policy): Builder {}

    public function withTimestampGenerator(\Qor\TimestampGenerator $generator): Builder {}

    public function withSchemaMetadata(bool $enabled = true): Builder {}

    public function withHostnameResolution(bool $enabled = true): Builder {}

    public function withRandomizedContactPoints(bool $enabled = true): Builder {}

    public function withConnectionHeartbeatInterval(mixed $interval): Builder {}
}
