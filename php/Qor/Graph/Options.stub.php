<?php

/** @generate-class-entries */

namespace Qor\Graph;

/**
 * Default graph options of a cluster's sessions, made by Qor\Graph\Options\Builder::build.
 *
 * @strict-properties
 * @not-serializable
 */
final class Options
{
}
