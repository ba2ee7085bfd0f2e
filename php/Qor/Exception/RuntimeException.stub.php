<?php

/** @generate-class-entries */

namespace Qor\Exception;

class RuntimeException extends \RuntimeException implements \Qor\Exception
{
}
