<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A column of a schema snapshot: name, Type and flags are read when it is made.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultColumn implements Column
{
    public function name(): string {}

    /** The column's Type, or null when the driver knows none. */
    public function type(): ?Type {}

    /**
     * True for a clustering column in descending order.
     * @deprecated
     */
    public function isReversed(): bool {}

    public function isStatic(): bool {}

    public function isFrozen(): bool {}

    /**
     * The legacy "index_name" field (servers before 3.0), or null.
     * @deprecated
     */
    public function indexName(): mixed {}

    /**
     * The legacy "index_options" field (servers before 3.0), or null.
     * @deprecated
     */
    public function indexOptions(): mixed {}
}
