<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL blob: a byte string.
 *
 * @strict-properties
 * @not-serializable
 */
final class Blob implements Value
{
    public function __construct(string $bytes) {}

    /** "0x" and two lower-case hexadecimal digits per byte. */
    public function __toString(): string {}

    public function type(): Type {}

    /** "0x" and two lower-case hexadecimal digits per byte. */
    public function bytes(): string {}

    /** The bytes themselves. */
    public function toBinaryString(): string {}
}
