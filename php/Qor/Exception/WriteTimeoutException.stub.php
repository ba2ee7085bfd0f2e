<?php

/** @generate-class-entries */

namespace Qor\Exception;

class WriteTimeoutException extends ExecutionException
{
}
