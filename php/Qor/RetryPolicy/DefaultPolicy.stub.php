<?php

/** @generate-class-entries */

namespace Qor\RetryPolicy;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultPolicy implements \Qor\RetryPolicy
{
}
