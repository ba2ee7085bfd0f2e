<?php

/** @generate-class-entries */

namespace Qor\Exception;

class LogicException extends \LogicException implements \Qor\Exception
{
}
