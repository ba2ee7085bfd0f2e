<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ValidationException extends RuntimeException
{
}
