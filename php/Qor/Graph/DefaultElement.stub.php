<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultElement implements Element
{
    private function __construct() {}

    public function id(): mixed {}

    public function label(): string {}

    public function properties(): array {}

    public function property(string $key): mixed {}
}
