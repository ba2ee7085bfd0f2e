<?php

/** @generate-class-entries */

namespace Qor;

/** The values of custom CQL types extend this class. */
abstract class Custom implements Value
{
}
