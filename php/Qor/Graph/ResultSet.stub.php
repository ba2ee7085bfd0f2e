<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * The results of a graph query in row order.
 *
 * @strict-properties
 * @not-serializable
 */
final class ResultSet implements \Iterator, \ArrayAccess
{
    private function __construct() {}

    public function count(): int {}

    public function rewind(): void {}

    public function current(): mixed {}

    public function key(): mixed {}

    public function next(): void {}

    public function valid(): bool {}

    public function offsetExists(mixed $offset): bool {}

    public function offsetGet(mixed $offset): mixed {}

    public function offsetSet(mixed $offset, mixed $value): void {}

    public function offsetUnset(mixed $offset): void {}

    public function first(): ?Result {}
}
