<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A materialized view of a schema snapshot.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultMaterializedView extends MaterializedView
{
    public function name(): string {}

    public function option(string $name): mixed {}

    public function options(): array {}

    public function comment(): mixed {}

    public function readRepairChance(): mixed {}

    public function localReadRepairChance(): mixed {}

    public function gcGraceSeconds(): mixed {}

    public function caching(): mixed {}

    public function bloomFilterFPChance(): mixed {}

    public function memtableFlushPeriodMs(): mixed {}

    public function defaultTTL(): mixed {}

    public function speculativeRetry(): mixed {}

    public function indexInterval(): mixed {}

    public function compactionStrategyClassName(): mixed {}

    public function compactionStrategyOptions(): mixed {}

    public function compressionParameters(): mixed {}

    public function populateIOCacheOnFlush(): mixed {}

    public function replicateOnWrite(): mixed {}

    public function maxIndexInterval(): mixed {}

    public function minIndexInterval(): mixed {}

    public function column(string $name): Column|false {}

    public function columns(): array {}

    public function partitionKey(): array {}

    public function primaryKey(): array {}

    public function clusteringKey(): array {}

    public function clusteringOrder(): array {}

    /** The view's base table (made once, then returned again), or null when unknown. */
    public function baseTable(): ?Table {}
}
