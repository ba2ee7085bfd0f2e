<?php

/** @generate-class-entries */

namespace Qor;

/** A cluster of nodes that sessions connect to. */
interface Cluster
{
    public function connect(?string $keyspace = null): Session;

    public function connectAsync(?string $keyspace = null): Future;
}
