<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * @not-serializable
 * @strict-properties
 */
final class Set extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function valueType(): \Qor\Type {}

    public function __toString(): string {}

    /** A Qor\Set of this Type holding the arguments. */
    public function create(mixed ...$value): \Qor\Set {}
}
