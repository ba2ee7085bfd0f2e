<?php

/** @generate-class-entries */

namespace Qor;

/** A column of a table or materialized view. */
interface Column
{
    public function name(): string;

    public function type(): ?Type;

    public function isReversed(): bool;

    public function isStatic(): bool;

    public function isFrozen(): bool;

    public function indexName(): mixed;

    public function indexOptions(): mixed;
}
