<?php

/** @generate-class-entries */

namespace Qor;

/** Every value class of the module: a value of one CQL type. */
interface Value
{
    /** The value's CQL type. */
    public function type(): Type;
}
