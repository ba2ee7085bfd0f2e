<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * One JSON value of a graph result.
 *
 * @strict-properties
 * @not-serializable
 */
final class Result implements \Iterator, \ArrayAccess
{
    private function __construct() {}

    public function __toString(): string {}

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

    public function isNull(): bool {}

    public function isValue(): bool {}

    public function isArray(): bool {}

    public function isObject(): bool {}

    public function isBool(): bool {}

    public function isNumber(): bool {}

    public function isString(): bool {}

    public function value(): mixed {}

    public function asInt(): int {}

    public function asBool(): bool {}

    public function asDouble(): float {}

    public function asString(): string {}

    public function asEdge(): Edge {}

    public function asPath(): Path {}

    public function asVertex(): Vertex {}

    public function asPoint(): mixed {}

    public function asLineString(): mixed {}

    public function asPolygon(): mixed {}
}
