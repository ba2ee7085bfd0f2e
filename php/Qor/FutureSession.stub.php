<?php

/** @generate-class-entries */

namespace Qor;

/**
 * Connecting a session.
 *
 * @strict-properties
 * @not-serializable
 */
final class FutureSession implements Future
{
    public function get(mixed $timeout = null): Session {}
}
