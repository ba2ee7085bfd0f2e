<?php

/** @generate-class-entries */

namespace Qor;

/** The outcome of driver work that may not have finished yet. */
interface Future
{
    /**
     * Waits for the outcome, at most $timeout seconds (an integer or float greater than 0; null
     * waits without limit), and returns it or throws its error.
     */
    public function get(mixed $timeout = null): mixed;
}
