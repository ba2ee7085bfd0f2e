<?php

/** @generate-class-entries */

namespace Qor\Exception;

class OverloadedException extends ServerException
{
}
