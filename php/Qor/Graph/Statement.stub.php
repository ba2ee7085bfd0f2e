<?php

/** @generate-class-entries */

namespace Qor\Graph;

/** A graph query. */
interface Statement
{
}
