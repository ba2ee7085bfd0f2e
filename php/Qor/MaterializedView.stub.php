<?php

/** @generate-class-entries */

namespace Qor;

/** A materialized view of a schema snapshot: a table that also names its base table. */
abstract class MaterializedView implements Table
{
    abstract public function baseTable(): ?Table;
}
