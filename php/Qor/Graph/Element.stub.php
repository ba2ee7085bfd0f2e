<?php

/** @generate-class-entries */

namespace Qor\Graph;

/** A vertex, an edge or a vertex property: an id, a label and properties. */
interface Element
{
    public function id(): mixed;

    public function label(): string;

    public function properties(): array;

    public function property(string $key): mixed;
}
