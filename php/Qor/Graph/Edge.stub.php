<?php

/** @generate-class-entries */

namespace Qor\Graph;

abstract class Edge implements Element
{
    abstract public function inV(): mixed;

    abstract public function inVLabel(): string;

    abstract public function outV(): mixed;

    abstract public function outVLabel(): string;
}
