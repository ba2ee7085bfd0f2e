<?php

/** @generate-class-entries */

namespace Qor;

/** A secondary index of a table. */
interface Index
{
    public function name(): string;

    public function kind(): string;

    public function target(): string;

    public function option(string $name): string|false;

    public function options(): array;

    public function className(): string|false;

    public function isCustom(): bool;
}
