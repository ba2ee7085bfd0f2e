<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultVertexProperty extends VertexProperty
{
    private function __construct() {}

    public function name(): string {}

    public function value(): mixed {}

    public function parent(): mixed {}

    public function id(): mixed {}

    public function label(): string {}

    public function properties(): array {}

    public function property(string $key): mixed {}
}
