<?php

/** @generate-class-entries */

namespace Qor;

/** A user-defined aggregate. */
interface Aggregate
{
    public function name(): string;

    public function simpleName(): string;

    public function argumentTypes(): array;

    public function finalFunction(): ?\Qor\Function;

    public function stateFunction(): ?\Qor\Function;

    public function initialCondition(): mixed;

    public function returnType(): ?Type;

    public function stateType(): ?Type;

    public function signature(): string;
}
