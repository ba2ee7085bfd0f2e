<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A statement that the server has prepared; made by a session's prepare.
 *
 * @strict-properties
 * @not-serializable
 */
final class PreparedStatement implements Statement
{
    private function __construct() {}
}
