<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * @not-serializable
 * @strict-properties
 */
final class UserType extends \Qor\Type
{
    private function __construct() {}

    /** A copy of this Type with another name. */
    public function withName(string $name): UserType {}

    public function name(): ?string {}

    /** A copy of this Type in another keyspace. */
    public function withKeyspace(string $keyspace): UserType {}

    public function keyspace(): ?string {}

    public function __toString(): string {}

    /** The field Types by field name, in field order. */
    public function types(): array {}

    /** A Qor\UserTypeValue of this Type from name, value, name, value ... arguments. */
    public function create(mixed ...$value): \Qor\UserTypeValue {}
}
