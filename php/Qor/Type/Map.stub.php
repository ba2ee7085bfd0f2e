<?php

/** @generate-class-entries */

namespace Qor\Type;

/**
 * @not-serializable
 * @strict-properties
 */
final class Map extends \Qor\Type
{
    private function __construct() {}

    public function name(): string {}

    public function keyType(): \Qor\Type {}

    public function valueType(): \Qor\Type {}

    public function __toString(): string {}

    /** A Qor\Map of this Type from key, value, key, value ... arguments. */
    public function create(mixed ...$value): \Qor\Map {}
}
