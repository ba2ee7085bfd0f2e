<?php

/** @generate-class-entries */

namespace Qor;

/** What a session runs: a Qor\SimpleStatement, Qor\PreparedStatement or Qor\BatchStatement. */
interface Statement
{
}
