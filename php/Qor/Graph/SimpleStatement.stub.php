<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * The text of a graph query.
 *
 * @strict-properties
 * @not-serializable
 */
final class SimpleStatement implements Statement
{
    public function __construct(mixed $query) {}
}
