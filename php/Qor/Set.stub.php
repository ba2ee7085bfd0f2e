<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL set: distinct values of one element Type, matched by value, in insertion order.
 *
 * @strict-properties
 * @not-serializable
 */
final class Set implements Value, \Countable, \Iterator
{
    /** The element Type: a scalar type name ("int") or a Qor\Type. */
    public function __construct(mixed $type) {}

    public function type(): Type {}

    /** The members in insertion order, indexed from 0. */
    public function values(): array {}

    /** True when the value is a member afterwards, false when it does not fit. */
    public function add(mixed $value): bool {}

    public function has(mixed $value): bool {}

    /** True when a member was removed. */
    public function remove(mixed $value): bool {}

    public function count(): int {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function rewind(): void {}
}
