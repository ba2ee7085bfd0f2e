<?php

/** @generate-class-entries */

namespace Qor;

/** Every exception that the module throws implements this interface. */
interface Exception
{
}
