<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL tinyint: a signed 8-bit integer, -128 to 127. Results outside that range are refused.
 * @strict-properties
 * @not-serializable
 */
final class Tinyint implements Value, Numeric
{
    public function __construct(mixed $value) {}

    public function __toString(): string {}

    public function type(): Type {}

    public function value(): int {}

    public function add(mixed $num): Tinyint {}

    public function sub(mixed $num): Tinyint {}

    public function mul(mixed $num): Tinyint {}

    /** The quotient truncated toward zero. */
    public function div(mixed $num): Tinyint {}

    /** The remainder, with the sign of the dividend. */
    public function mod(mixed $num): Tinyint {}

    public function abs(): Tinyint {}

    public function neg(): Tinyint {}

    public function sqrt(): Tinyint {}

    public function toInt(): int {}

    public function toDouble(): float {}

    public static function min(): Tinyint {}

    public static function max(): Tinyint {}
}
