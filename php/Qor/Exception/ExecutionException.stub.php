<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ExecutionException extends RuntimeException
{
}
