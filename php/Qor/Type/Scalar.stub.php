<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * A scalar CQL type (int, text ...), made by the static factories of Qor\Type.
 * @not-serializable
 * @strict-properties
 */
final class Scalar extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function __toString(): string {}

    /**
     * A value of the scalar type from one argument, as its value class takes it (a PHP string,
     * int, float or boolean for text, int, double and boolean).
     */
    public function create(mixed ...$value): mixed {}
}
