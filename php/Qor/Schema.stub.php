<?php

/** @generate-class-entries */

namespace Qor;

/** One immutable snapshot of the cluster's schema. */
interface Schema
{
    /** The keyspace of exactly that name, or false. */
    public function keyspace(string $name): Keyspace|false;

    /** Every keyspace, keyed by name, in byte order of the names. */
    public function keyspaces(): array;
}
