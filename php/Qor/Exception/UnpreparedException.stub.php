<?php

/** @generate-class-entries */

namespace Qor\Exception;

class UnpreparedException extends ValidationException
{
}
