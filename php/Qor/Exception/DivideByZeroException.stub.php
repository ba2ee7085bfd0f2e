<?php

/** @generate-class-entries */

namespace Qor\Exception;

class DivideByZeroException extends RangeException implements \Qor\Exception
{
}
