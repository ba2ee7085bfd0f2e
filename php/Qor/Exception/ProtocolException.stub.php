<?php

/** @generate-class-entries */

namespace Qor\Exception;

class ProtocolException extends RuntimeException
{
}
