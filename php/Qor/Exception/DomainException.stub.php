<?php

/** @generate-class-entries */

namespace Qor\Exception;

class DomainException extends \DomainException implements \Qor\Exception
{
}
