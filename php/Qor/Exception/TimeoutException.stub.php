<?php

/** @generate-class-entries */

namespace Qor\Exception;

class TimeoutException extends RuntimeException
{
}
