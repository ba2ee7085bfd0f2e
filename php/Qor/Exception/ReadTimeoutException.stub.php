<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ReadTimeoutException extends ExecutionException
{
}
