<?php

/** @generate-class-entries */

namespace Qor\Exception;

class RangeException extends \RangeException implements \Qor\Exception
{
}
