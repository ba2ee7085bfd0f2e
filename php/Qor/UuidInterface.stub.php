<?php

/** @generate-class-entries */

namespace Qor;

/** What Qor\Uuid and Qor\Timeuuid share. */
interface UuidInterface
{
    /** The 36-character text form. */
    public function uuid(): string;

    public function version(): int;
}
