<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL date: one day, as the number of days since 1970-01-01 plus 2^31.
 *
 * @strict-properties
 * @not-serializable
 */
final class Date implements Value
{
    /** Seconds since the Unix epoch (an int; the current time when absent). */
    public function __construct(mixed $seconds = UNKNOWN) {}

    public function type(): Type {}

    /** Seconds since the Unix epoch of the day's midnight (UTC). */
    public function seconds(): int {}

    /** The day's midnight (UTC), plus the time of day when one is given. */
    public function toDateTime(?Time $time = null): \DateTime {}

    /** The day of the DateTime's instant (UTC); null when getTimestamp() answers no int. */
    public static function fromDateTime(\DateTime $datetime): ?Date {}

    public function __toString(): string {}
}
