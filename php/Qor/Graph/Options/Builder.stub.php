<?php

/** @generate-class-entries */

namespace Qor\Graph\Options;

/**
 * @strict-properties
 * @not-serializable
 */
final class Builder
{
    public function build(): \Qor\Graph\Options {}

    public function withGraphLanguage(string $language): Builder {}

    public function withGraphSource(string $source): Builder {}

    public function withGraphName(string $name): Builder {}

    public function withReadConsistency(mixed $consistency): Builder {}

    public function withWriteConsistency(mixed $consistency): Builder {}

    /** Seconds, 0 for no request timeout. */
    public function withRequestTimeout(mixed $request_timeout): Builder {}
}
