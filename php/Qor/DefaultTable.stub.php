<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A table of a schema snapshot. Options, keys and clustering order are read once and kept.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultTable implements Table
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

    public function index(string $name): Index|false {}

    public function indexes(): array {}

    public function materializedView(string $name): MaterializedView|false {}

    public function materializedViews(): array {}
}
