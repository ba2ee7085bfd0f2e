<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ServerException extends RuntimeException
{
}
