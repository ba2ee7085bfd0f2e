<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL decimal: value() * 10^-scale(), exactly. Decimals compare by their numeric value, so 1.0
 * equals 1.00.
 * @strict-properties
 * @not-serializable
 */
final class Decimal implements Value, Numeric
{
    public function __construct(mixed $value) {}

    public function __toString(): string {}

    public function type(): Type {}

    /** The unscaled integer as decimal text. */
    public function value(): string {}

    public function scale(): int {}

    public function add(mixed $num): Decimal {}

    public function sub(mixed $num): Decimal {}

    public function mul(mixed $num): Decimal {}

    /** Not implemented. */
    public function div(mixed $num): Decimal {}

    /** Not implemented. */
    public function mod(mixed $num): Decimal {}

    public function abs(): Decimal {}

    public function neg(): Decimal {}

    /** Not implemented. */
    public function sqrt(): Decimal {}

    /** The number truncated toward zero, within -2147483648 to 2147483647. */
    public function toInt(): int {}

    /** The double nearest the number. */
    public function toDouble(): float {}
}
