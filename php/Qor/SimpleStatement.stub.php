<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL text to run.
 *
 * @strict-properties
 * @not-serializable
 */
final class SimpleStatement implements Statement
{
    public function __construct(mixed $cql) {}
}
