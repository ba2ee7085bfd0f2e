<?php

/** @generate-class-entries */

namespace Qor;

/** A connected session: runs statements, prepares them and closes the connection. */
interface Session
{
    public function execute(Statement $statement, ?ExecutionOptions $options = null): Rows;

    public function executeAsync(Statement $statement, ?ExecutionOptions $options = null): FutureRows;

    public function prepare(string $cql, ?ExecutionOptions $options = null): PreparedStatement;

    public function prepareAsync(string $cql, ?ExecutionOptions $options = null): FuturePreparedStatement;

    public function close(mixed $timeout = null): null;

    public function closeAsync(): Future;
}
