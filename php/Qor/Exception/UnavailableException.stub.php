<?php

/** @generate-class-entries */

namespace Qor\Exception;

class UnavailableException extends ExecutionException
{
}
