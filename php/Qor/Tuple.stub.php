<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL tuple: one value (or none yet) per member of its Type, by position.
 *
 * @strict-properties
 * @not-serializable
 */
final class Tuple implements Value, \Countable, \Iterator
{
    /** The member Types in order: scalar type names ("int") or Qor\Type objects. */
    public function __construct(array $type) {}

    public function type(): Type {}

    /** One entry per member, indexed from 0: the value, or null when unset. */
    public function values(): array {}

    /** Stores the value at the position. */
    public function set(int $index, mixed $value): void {}

    /** The value at the position, or null when unset. */
    public function get(int $index): mixed {}

    /** The number of members of the Type. */
    public function count(): int {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function rewind(): void {}
}
