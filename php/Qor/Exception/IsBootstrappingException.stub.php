<?php

/** @generate-class-entries */

namespace Qor\Exception;

class IsBootstrappingException extends ServerException
{
}
