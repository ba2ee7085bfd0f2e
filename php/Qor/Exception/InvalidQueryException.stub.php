<?php

/** @generate-class-entries */

namespace Qor\Exception;

class InvalidQueryException extends ValidationException
{
}
