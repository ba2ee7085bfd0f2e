<?php

/** @generate-class-entries */

namespace Qor;

/**
 * One page of a result: the rows as arrays of column name to value, by position and by
 * iteration, and the way to the next page.
 *
 * @strict-properties
 * @not-serializable
 */
final class Rows implements \Iterator, \ArrayAccess
{
    public function __construct() {}

    /** The number of rows on this page. */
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

    public function isLastPage(): bool {}

    /** The next page, or null after the last one; waits at most $timeout seconds. */
    public function nextPage(mixed $timeout = null): ?Rows {}

    public function nextPageAsync(): Future {}

    /** This page's paging state, or null on the last page. */
    public function pagingStateToken(): ?string {}

    public function first(): ?array {}
}
