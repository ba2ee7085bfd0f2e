<?php

/** @generate-class-entries */

namespace Qor;

/**
 * The schema snapshot that Qor\Session::schema() took.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultSchema implements Schema
{
    public function keyspace(string $name): Keyspace|false {}

    public function keyspaces(): array {}

    /** The number of schema updates the driver had applied when the snapshot was taken. */
    public function version(): int {}
}
