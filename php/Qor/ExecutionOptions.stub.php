<?php

/** @generate-class-entries */

namespace Qor;

/**
 * How one execution runs: consistency, serial consistency, page size, paging state, timeout,
 * arguments, retry policy and timestamp. Filled once by the constructor.
 *
 * @strict-properties
 * @not-serializable
 */
final class ExecutionOptions
{
    public function __construct(mixed $options = null) {}

    public function __get(string $name): mixed {}
}
