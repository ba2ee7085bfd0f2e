<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL smallint: a signed 16-bit integer, -32768 to 32767. Results outside that range are refused.
 * @strict-properties
 * @not-serializable
 */
final class Smallint implements Value, Numeric
{
    public function __construct(mixed $value) {}

    public function __toString(): string {}

    public function type(): Type {}

    public function value(): int {}

    public function add(mixed $num): Smallint {}

    public function sub(mixed $num): Smallint {}

    public function mul(mixed $num): Smallint {}

    /** The quotient truncated toward zero. */
    public function div(mixed $num): Smallint {}

    /** The remainder, with the sign of the dividend. */
    public function mod(mixed $num): Smallint {}

    public function abs(): Smallint {}

    public function neg(): Smallint {}

    public function sqrt(): Smallint {}

    public function toInt(): int {}

    public function toDouble(): float {}

    public static function min(): Smallint {}

    public static function max(): Smallint {}
}
