<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A keyspace of a schema snapshot. Each getter reads the snapshot again; each lookup and listing
 * makes new objects.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultKeyspace implements Keyspace
{
    public function name(): mixed {}

    /** The "strategy_class" field, or the "replication" map where the rows have none. */
    public function replicationClassName(): mixed {}

    /** The "strategy_options" field, or the "replication" map where the rows have none. */
    public function replicationOptions(): mixed {}

    public function hasDurableWrites(): mixed {}

    public function table(string $name): Table|false {}

    public function tables(): array {}

    public function userType(string $name): ?Type\UserType {}

    public function userTypes(): array {}

    public function materializedView(string $name): MaterializedView|false {}

    public function materializedViews(): array {}

    public function function(string $name, mixed ...$types): \Qor\Function|false {}

    public function functions(): array {}

    public function aggregate(string $name, mixed ...$types): Aggregate|false {}

    public function aggregates(): array {}
}
