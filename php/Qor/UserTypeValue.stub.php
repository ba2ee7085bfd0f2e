<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A value of a CQL user type: one value (or none yet) per field of its Type, by name.
 *
 * @strict-properties
 * @not-serializable
 */
final class UserTypeValue implements Value, \Countable, \Iterator
{
    /** The fields in order: field name => scalar type name ("int") or Qor\Type. */
    public function __construct(array $types) {}

    public function type(): Type {}

    /** Field name => the value, or null when unset, in the Type's field order. */
    public function values(): array {}

    /** Stores the value under the field name. */
    public function set(string $name, mixed $value): void {}

    /** The field's value, or null when unset. */
    public function get(string $name): mixed {}

    /** The number of fields of the Type. */
    public function count(): int {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function rewind(): void {}
}
