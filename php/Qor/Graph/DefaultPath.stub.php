<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultPath extends Path
{
    private function __construct() {}

    public function labels(): array {}

    public function objects(): array {}

    public function hasLabel(): bool {}

    public function object(string $key): mixed {}
}
