<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A value that is there already.
 *
 * @strict-properties
 * @not-serializable
 */
final class FutureValue implements Future
{
    public function get(mixed $timeout = null): mixed {}
}
