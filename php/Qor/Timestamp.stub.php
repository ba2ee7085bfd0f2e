<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL timestamp: milliseconds since the Unix epoch.
 *
 * @strict-properties
 * @not-serializable
 */
final class Timestamp implements Value
{
    /** Seconds and microseconds since the Unix epoch (the current second when both are absent). */
    public function __construct(int $seconds = UNKNOWN, int $microseconds = UNKNOWN) {}

    public function type(): Type {}

    /** Whole seconds since the Unix epoch. */
    public function time(): int {}

    /** As microtime(): "<fraction> <seconds>", or the seconds as a float. */
    public function microtime(bool $get_as_float = false): string|float {}

    /** The second of the instant (UTC); the milliseconds are dropped. */
    public function toDateTime(): \DateTime {}

    public function __toString(): string {}
}
