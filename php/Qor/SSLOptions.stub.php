<?php

/** @generate-class-entries */

namespace Qor;

/**
 * @strict-properties
 * @not-serializable
 */
final class SSLOptions
{
}
