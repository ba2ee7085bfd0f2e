<?php

/** @generate-class-entries */

namespace Qor\Exception;

class AuthenticationException extends RuntimeException
{
}
