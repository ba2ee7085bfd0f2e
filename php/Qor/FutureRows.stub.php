<?php

/** @generate-class-entries */

namespace Qor;

/**
 * The first page of an execution.
 *
 * @strict-properties
 * @not-serializable
 */
final class FutureRows implements Future
{
    public function get(mixed $timeout = null): Rows {}
}
