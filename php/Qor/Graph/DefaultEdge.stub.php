<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultEdge extends Edge
{
    private function __construct() {}

    public function id(): mixed {}

    public function label(): string {}

    public function properties(): array {}

    public function property(string $key): mixed {}

    public function inV(): mixed {}

    public function inVLabel(): string {}

    public function outV(): mixed {}

    public function outVLabel(): string {}
}
