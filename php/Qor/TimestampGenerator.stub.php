<?php

/** @generate-class-entries */

namespace Qor;

/** Assigns the client timestamps of writes; see the classes under Qor\TimestampGenerator. */
interface TimestampGenerator
{
}
