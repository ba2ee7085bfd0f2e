<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ConfigurationException extends ValidationException
{
}
