<?php

/** @generate-class-entries */

namespace Qor\Graph;

abstract class Path
{
    abstract public function labels(): array;

    abstract public function objects(): array;

    abstract public function hasLabel(): bool;

    abstract public function object(string $key): mixed;
}
