<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A point of the extended server's geometry type PointType.
 *
 * @strict-properties
 * @not-serializable
 */
final class Point extends Custom
{
    /** One argument: the point's WKT text ("POINT (1 2)"); two: x and y, ints or floats. */
    public function __construct(mixed ...$pointData) {}

    public function type(): Type {}

    public function x(): float {}

    public function y(): float {}

    /** "POINT (x y)", each number with 17 significant digits at most. */
    public function wkt(): string {}

    /** "x,y", each number with 17 significant digits at most. */
    public function __toString(): string {}
}
