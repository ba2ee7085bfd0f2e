<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL bigint (or counter): a signed 64-bit integer. Sums, differences and products wrap around
 * in 64 bits.
 * @strict-properties
 * @not-serializable
 */
final class Bigint implements Value, Numeric
{
    public function __construct(mixed $value) {}

    public function __toString(): string {}

    public function type(): Type {}

    /** The number as decimal text. */
    public function value(): string {}

    public function add(mixed $num): Bigint {}

    public function sub(mixed $num): Bigint {}

    public function mul(mixed $num): Bigint {}

    /** The quotient truncated toward zero. */
    public function div(mixed $num): Bigint {}

    /** The remainder, with the sign of the dividend. */
    public function mod(mixed $num): Bigint {}

    public function abs(): Bigint {}

    public function neg(): Bigint {}

    public function sqrt(): Bigint {}

    /** The number as a PHP int, only within -2147483648 to 2147483647. */
    public function toInt(): int {}

    public function toDouble(): float {}

    public static function min(): Bigint {}

    public static function max(): Bigint {}
}
