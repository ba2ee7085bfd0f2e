<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A line string of the extended server's geometry type LineStringType: points in order.
 *
 * @strict-properties
 * @not-serializable
 */
final class LineString extends Custom
{
    /**
     * No argument: an empty line string; one: its WKT text ("LINESTRING (0 0, 1 1)"); two or
     * more: Qor\Point objects.
     */
    public function __construct(mixed ...$points) {}

    public function type(): Type {}

    /** The points, indexed from 0. */
    public function points(): array {}

    /** The point under the index, or null. */
    public function point(int $index): ?Point {}

    /** "LINESTRING (x y, x y ...)", or "LINESTRING EMPTY". */
    public function wkt(): string {}

    /** The points' texts joined by " to "; empty without points. */
    public function __toString(): string {}
}
