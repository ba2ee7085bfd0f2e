<?php

/** @generate-class-entries */

namespace Qor;

/**
 * An ordered group of simple and prepared statements with their arguments, run as one request.
 *
 * @strict-properties
 * @not-serializable
 */
final class BatchStatement implements Statement
{
    public function __construct(mixed $type = 0) {}

    public function add(Statement $statement, ?array $arguments = null): void {}
}
