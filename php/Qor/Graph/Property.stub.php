<?php

/** @generate-class-entries */

namespace Qor\Graph;

/** A named value of a graph element. */
interface Property
{
    public function name(): string;

    public function value(): mixed;

    public function parent(): mixed;
}
