<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL list: values of one element Type, in the order they were added, under integer keys
 * that are never given twice.
 *
 * @strict-properties
 * @not-serializable
 */
final class Collection implements Value, \Countable, \Iterator
{
    /** The element Type: a scalar type name ("int") or a Qor\Type. */
    public function __construct(mixed $type) {}

    public function type(): Type {}

    /** The elements in key order, indexed from 0. */
    public function values(): array {}

    /** Adds the values at the end; the new count, or false when a value does not fit. */
    public function add(mixed $value, mixed ...$values): int|false {}

    /** The element under the key, or null. */
    public function get(int $index): mixed {}

    /** The key of the first element loosely equal to the value, or null. */
    public function find(mixed $value): ?int {}

    public function count(): int {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function rewind(): void {}

    /** Removes the element under the key; false when there is none. */
    public function remove(int $index): bool {}
}
