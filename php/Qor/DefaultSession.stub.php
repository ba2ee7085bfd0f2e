<?php

/** @generate-class-entries */

namespace Qor;

/**
 * @strict-properties
 * @not-serializable
 */
final class DefaultSession implements Session
{
    public function execute(Statement $statement, ?ExecutionOptions $options = null): Rows {}

    public function executeAsync(Statement $statement, ?ExecutionOptions $options = null): FutureRows {}

    public function executeGraph(mixed $statement, ?array $options = null): Graph\ResultSet {}

    public function executeGraphAsync(mixed $statement, ?array $options = null): Graph\FutureResultSet {}

    public function prepare(string $cql, ?ExecutionOptions $options = null): PreparedStatement {}

    public function prepareAsync(string $cql, ?ExecutionOptions $options = null): FuturePreparedStatement {}

    public function close(mixed $timeout = null): null {}

    public function closeAsync(): Future {}

    public function schema(): DefaultSchema {}
}
