<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * The results of a graph query started by Qor\DefaultSession::executeGraphAsync.
 *
 * @strict-properties
 * @not-serializable
 */
final class FutureResultSet implements \Qor\Future
{
    public function get(mixed $timeout = null): ResultSet {}
}
