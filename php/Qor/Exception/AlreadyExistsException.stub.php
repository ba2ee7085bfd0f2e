<?php

/** @generate-class-entries */

namespace Qor\Exception;

class AlreadyExistsException extends ConfigurationException
{
}
