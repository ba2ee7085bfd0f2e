<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A user-defined function of a schema snapshot, known by its signature: the name and the
 * argument types, name(int,text).
 *
 * @strict-properties
 * @not-serializable
 */
final class DefaultFunction implements \Qor\Function
{
    /** The signature. */
    public function name(): string {}

    public function simpleName(): string {}

    /** The argument Types keyed by argument name. */
    public function arguments(): array {}

    public function returnType(): ?Type {}

    public function signature(): string {}

    public function language(): string {}

    public function body(): string {}

    public function isCalledOnNullInput(): bool {}
}
