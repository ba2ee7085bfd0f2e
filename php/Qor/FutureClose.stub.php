<?php

/** @generate-class-entries */

namespace Qor;

/**
 * Closing a session.
 *
 * @strict-properties
 * @not-serializable
 */
final class FutureClose implements Future
{
    public function get(mixed $timeout = null): null {}
}
