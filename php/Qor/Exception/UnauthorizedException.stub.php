<?php

/** @generate-class-entries */

namespace Qor\Exception;

class UnauthorizedException extends ValidationException
{
}
