<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A polygon of the extended server's geometry type PolygonType: an exterior ring and any number
 * of interior rings, each a Qor\LineString.
 *
 * @strict-properties
 * @not-serializable
 */
final class Polygon extends Custom
{
    /**
     * No argument: an empty polygon; one string: its WKT text ("POLYGON ((0 0, 1 0, 1 1, 0 0))");
     * otherwise Qor\LineString objects of three points or more, the exterior ring first.
     */
    public function __construct(mixed ...$rings) {}

    public function type(): Type {}

    /** The rings, indexed from 0, the exterior ring first. */
    public function rings(): array {}

    /** The ring under index 0, or null. */
    public function exteriorRing(): ?LineString {}

    /** The rings after the exterior ring, indexed from 0. */
    public function interiorRings(): array {}

    /** The ring under the index, or null. */
    public function ring(int $index): ?LineString {}

    /** "POLYGON ((x y, ...), (x y, ...))", or "POLYGON EMPTY". */
    public function wkt(): string {}

    /** "Exterior ring: " and its text, then a line per interior ring; empty without rings. */
    public function __toString(): string {}
}
