<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL varint: an integer of any size.
 * @strict-properties
 * @not-serializable
 */
final class Varint implements Value, Numeric
{
    public function __construct(mixed $value) {}

    public function __toString(): string {}

    public function type(): Type {}

    /** The number as decimal text. */
    public function value(): string {}

    public function add(mixed $num): Varint {}

    public function sub(mixed $num): Varint {}

    public function mul(mixed $num): Varint {}

    /** The quotient rounded toward minus infinity. */
    public function div(mixed $num): Varint {}

    /** The remainder, from 0 to the divisor's absolute value. */
    public function mod(mixed $num): Varint {}

    public function abs(): Varint {}

    public function neg(): Varint {}

    /** The integer square root, rounded down. */
    public function sqrt(): Varint {}

    public function toInt(): int {}

    public function toDouble(): float {}
}
