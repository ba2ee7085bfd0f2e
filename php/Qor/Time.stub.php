<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL time: nanoseconds since midnight, 0 to 86399999999999.
 *
 * @strict-properties
 * @not-serializable
 */
final class Time implements Value
{
    /** An int or a numeric string (the current UTC time of day when absent). */
    public function __construct(mixed $nanoseconds = UNKNOWN) {}

    public function type(): Type {}

    /** Whole seconds since midnight. */
    public function seconds(): int {}

    /** The time of day (UTC) of the DateTime's instant; null when getTimestamp() answers no int. */
    public static function fromDateTime(\DateTime $datetime): ?Time {}

    public function __toString(): string {}
}
