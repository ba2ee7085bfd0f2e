<?php

/** @generate-class-entries */

namespace Qor\Exception;

class InvalidSyntaxException extends ValidationException
{
}
