<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL map: keys of one Type, matched by value, each with a value of another Type, in the
 * order the keys were first put.
 *
 * @strict-properties
 * @not-serializable
 */
final class Map implements Value, \Countable, \Iterator, \ArrayAccess
{
    /** The key and value Types: scalar type names ("int") or Qor\Type objects. */
    public function __construct(mixed $keyType, mixed $valueType) {}

    public function type(): Type {}

    /** The keys in insertion order, indexed from 0. */
    public function keys(): array {}

    /** The values in insertion order, indexed from 0. */
    public function values(): array {}

    /** True when stored, false when the key or the value does not fit. */
    public function set(mixed $key, mixed $value): bool {}

    /** The value under the key, or null. */
    public function get(mixed $key): mixed {}

    /** True when an entry was removed. */
    public function remove(mixed $key): bool {}

    public function has(mixed $key): bool {}

    public function count(): int {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function rewind(): void {}

    public function offsetSet(mixed $key, mixed $value): void {}

    public function offsetGet(mixed $key): mixed {}

    public function offsetUnset(mixed $key): void {}

    public function offsetExists(mixed $key): bool {}
}
