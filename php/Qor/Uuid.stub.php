<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL uuid.
 *
 * @strict-properties
 * @not-serializable
 */
final class Uuid implements Value, UuidInterface
{
    /** The UUID's 36-character text (a new random version 4 UUID when absent). */
    public function __construct(string $uuid = UNKNOWN) {}

    public function __toString(): string {}

    public function type(): Type {}

    public function uuid(): string {}

    public function version(): int {}
}
