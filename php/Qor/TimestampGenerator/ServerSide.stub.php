<?php

/** @generate-class-entries */

namespace Qor\TimestampGenerator;

/**
 * @strict-properties
 * @not-serializable
 */
final class ServerSide implements \Qor\TimestampGenerator
{
}
