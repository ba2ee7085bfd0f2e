<?php

/** @generate-class-entries */

namespace Qor\RetryPolicy;

/**
 * @strict-properties
 * @not-serializable
 */
final class DowngradingConsistency implements \Qor\RetryPolicy
{
}
