<?php

/** @generate-class-entries */

namespace Qor;

/**
 * Preparing a statement.
 *
 * @strict-properties
 * @not-serializable
 */
final class FuturePreparedStatement implements Future
{
    public function get(mixed $timeout = null): PreparedStatement {}
}
