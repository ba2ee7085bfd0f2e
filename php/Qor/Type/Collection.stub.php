<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * @not-serializable
 * @strict-properties
 */
final class Collection extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function valueType(): \Qor\Type {}

    public function __toString(): string {}

    /** A Qor\Collection of this Type holding the arguments in order. */
    public function create(mixed ...$value): \Qor\Collection {}
}
