<?php

/** @generate-class-entries */

namespace Qor;

/** Decides how the driver retries a failed request; see the classes under Qor\RetryPolicy. */
interface RetryPolicy
{
}
