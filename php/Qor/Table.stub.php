<?php

/** @generate-class-entries */

namespace Qor;

/** A table or materialized view of a schema snapshot. */
interface Table
{
    public function name(): string;

    /** The options entry of exactly that name (a raw schema field), or false. */

    public function option(string $name): mixed;

    /** The raw schema fields of the table's row, by field name. */

    public function options(): array;

    public function comment(): mixed;

    public function readRepairChance(): mixed;

    public function localReadRepairChance(): mixed;

    public function gcGraceSeconds(): mixed;

    public function caching(): mixed;

    public function bloomFilterFPChance(): mixed;

    public function memtableFlushPeriodMs(): mixed;

    public function defaultTTL(): mixed;

    public function speculativeRetry(): mixed;

    public function indexInterval(): mixed;

    public function compactionStrategyClassName(): mixed;

    public function compactionStrategyOptions(): mixed;

    public function compressionParameters(): mixed;

    public function populateIOCacheOnFlush(): mixed;

    public function replicateOnWrite(): mixed;

    public function maxIndexInterval(): mixed;

    public function minIndexInterval(): mixed;

    public function column(string $name): Column|false;

    public function columns(): array;

    public function partitionKey(): array;

    public function primaryKey(): array;

    public function clusteringKey(): array;

    /** "asc", "desc" or "none" for each clustering column in key order. */

    public function clusteringOrder(): array;
}
