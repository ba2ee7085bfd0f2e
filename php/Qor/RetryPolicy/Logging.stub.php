<?php

/** @generate-class-entries */

namespace Qor\RetryPolicy;

/**
 * Asks its child policy for every decision and logs each one other than returning the error.
 *
 * @strict-properties
 * @not-serializable
 */
final class Logging implements \Qor\RetryPolicy
{
    public function __construct(\Qor\RetryPolicy $childPolicy) {}
}
