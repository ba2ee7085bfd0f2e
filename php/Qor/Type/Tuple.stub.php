<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * @not-serializable
 * @strict-properties
 */
final class Tuple extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function __toString(): string {}

    /** The member Types, indexed from 0. */
    public function types(): array {}

    /** A Qor\Tuple of this Type: no argument, or one per member. */
    public function create(mixed ...$value): \Qor\Tuple {}
}
