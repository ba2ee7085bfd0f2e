<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultProperty implements Property
{
    private function __construct() {}

    public function name(): string {}

    public function value(): mixed {}

    public function parent(): mixed {}
}
