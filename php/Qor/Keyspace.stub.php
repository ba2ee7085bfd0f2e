<?php

/** @generate-class-entries */

namespace Qor;

/** A keyspace of a schema snapshot. */
interface Keyspace
{
    public function name(): mixed;

    public function replicationClassName(): mixed;

    public function replicationOptions(): mixed;

    public function hasDurableWrites(): mixed;

    public function table(string $name): Table|false;

    public function tables(): array;

    public function userType(string $name): ?Type\UserType;

    public function userTypes(): array;

    public function materializedView(string $name): MaterializedView|false;

    public function materializedViews(): array;

    /** The function with that name and exactly those argument types (strings or Types). */
    public function function(string $name, mixed ...$types): \Qor\Function|false;

    public function functions(): array;

    /** The aggregate with that name and exactly those argument types (strings or Types). */
    public function aggregate(string $name, mixed ...$types): Aggregate|false;

    public function aggregates(): array;
}
