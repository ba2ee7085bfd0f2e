<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * A type the server names by its class name.
 * @not-serializable
 * @strict-properties
 */
final class Custom extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function __toString(): string {}

    /** Values of custom types cannot be made: always throws. */
    public function create(mixed ...$value): never {}
}
