<?php

/** @generate-class-entries */

namespace Qor;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultCluster implements Cluster
{
    public function connect(?string $keyspace = null, mixed $timeout = null): Session {}

    public function connectAsync(?string $keyspace = null): Future {}
}
