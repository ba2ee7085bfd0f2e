<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A secondary index of a schema snapshot.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultIndex implements Index
{
    public function name(): string {}

    /** "keys", "custom", "composites" or "unknown". */
    public function kind(): string {}

    public function target(): string {}

    public function option(string $name): string|false {}

    public function options(): array {}

    /** The "class_name" option of a custom index, or false. */
    public function className(): string|false {}

    public function isCustom(): bool {}
}
