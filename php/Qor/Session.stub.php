<?php

/** @generate-class-entries */

namespace Qor;

/** A connected session: runs statements, prepares them and closes the connection. */
interface Session
{
    public function execute(Statement $statement, ?ExecutionOptions $options = null): Rows;

    public function executeAsync(Statement $statement, ?ExecutionOptions $options = null): FutureRows;

    /** Runs a graph query (a text or a Qor\Graph\SimpleStatement) and returns its results. */
    public function executeGraph(mixed $statement, ?array $options = null): Graph\ResultSet;

    public function executeGraphAsync(mixed $statement, ?array $options = null): Graph\FutureResultSet;

    public function prepare(string $cql, ?ExecutionOptions $options = null): PreparedStatement;

    public function prepareAsync(string $cql, ?ExecutionOptions $options = null): FuturePreparedStatement;

    public function close(mixed $timeout = null): null;

    public function closeAsync(): Future;

    /** A new snapshot of the cluster's schema. */
    public function schema(): DefaultSchema;
}
