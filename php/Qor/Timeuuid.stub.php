<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL timeuuid: a version 1 UUID.
 *
 * @strict-properties
 * @not-serializable
 */
final class Timeuuid implements Value, UuidInterface
{
    /** Milliseconds since the Unix epoch (now when absent). */
    public function __construct(int $timestamp = UNKNOWN) {}

    public function __toString(): string {}

    public function type(): Type {}

    public function uuid(): string {}

    public function version(): int {}

    /** Whole seconds since the Unix epoch. */
    public function time(): int {}

    /** The second of the UUID's instant (UTC). */
    public function toDateTime(): \DateTime {}
}
