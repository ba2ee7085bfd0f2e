<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL inet: an IPv4 or IPv6 address.
 *
 * @strict-properties
 * @not-serializable
 */
final class Inet implements Value
{
    public function __construct(string $address) {}

    public function __toString(): string {}

    public function type(): Type {}

    public function address(): string {}
}
