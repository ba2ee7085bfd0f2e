<?php

/** @generate-class-entries */

namespace Qor\TimestampGenerator;

/**
 * @strict-properties
 * @not-serializable
 */
final class Monotonic implements \Qor\TimestampGenerator
{
}
