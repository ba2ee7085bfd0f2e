<?php

/** @generate-class-entries */

namespace Qor;

/**
 * The number classes. Every operation leaves the operands as they are and returns a new object of
 * the operands' class.
 */
interface Numeric
{
    public function add(mixed $num): Numeric;

    public function sub(mixed $num): Numeric;

    public function mul(mixed $num): Numeric;

    public function div(mixed $num): Numeric;

    public function mod(mixed $num): Numeric;

    public function abs(): Numeric;

    public function neg(): Numeric;

    public function sqrt(): Numeric;

    public function toInt(): int;

    public function toDouble(): float;
}
