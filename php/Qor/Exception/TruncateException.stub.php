<?php

/** @generate-class-entries */

namespace Qor\Exception;

class TruncateException extends ExecutionException
{
}
