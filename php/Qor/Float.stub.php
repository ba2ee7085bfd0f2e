<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL float: a 32-bit IEEE 754 number, computed in single precision.
 * @strict-properties
 * @not-serializable
 */
final class Float implements Value, Numeric
{
    public function __construct(mixed $value) {}

    /** Fixed notation with the engine's "precision" digits after the point. */
    public function __toString(): string {}

    public function type(): Type {}

    public function value(): float {}

    public function isInfinite(): bool {}

    public function isFinite(): bool {}

    public function isNaN(): bool {}

    public function add(mixed $num): \Qor\Float {}

    public function sub(mixed $num): \Qor\Float {}

    public function mul(mixed $num): \Qor\Float {}

    public function div(mixed $num): \Qor\Float {}

    /** The remainder, with the sign of the dividend. */
    public function mod(mixed $num): \Qor\Float {}

    public function abs(): \Qor\Float {}

    public function neg(): \Qor\Float {}

    public function sqrt(): \Qor\Float {}

    /** The number truncated toward zero, within -2147483648 to 2147483647. */
    public function toInt(): int {}

    public function toDouble(): float {}

    /** The smallest positive normal float. */
    public static function min(): \Qor\Float {}

    public static function max(): \Qor\Float {}
}
