<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A user-defined aggregate of a schema snapshot, known by its signature.
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultAggregate implements Aggregate
{
    /** The signature. */
    public function name(): string {}

    public function simpleName(): string {}

    /** The argument Types in order (a list). */
    public function argumentTypes(): array {}

    public function stateFunction(): ?\Qor\Function {}

    public function finalFunction(): ?\Qor\Function {}

    /** The initial condition: the CQL literal text from 3.0, the state type's value before. */
    public function initialCondition(): mixed {}

    public function stateType(): ?Type {}

    public function returnType(): ?Type {}

    public function signature(): string {}
}
