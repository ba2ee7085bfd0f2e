<?php

/** @generate-class-entries */

namespace Qor\RetryPolicy;

/**
 * @strict-properties
 * @not-serializable
 */
final class Fallthrough implements \Qor\RetryPolicy
{
}
