<?php

/** @generate-class-entries */

namespace Qor;

/** @not-serializable */
final class SSLOptions
{
}
