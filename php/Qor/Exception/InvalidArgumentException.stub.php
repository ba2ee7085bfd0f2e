<?php

/** @generate-class-entries */

namespace Qor\Exception;

class InvalidArgumentException extends \InvalidArgumentException implements \Qor\Exception
{
}
