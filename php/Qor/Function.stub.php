<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A user-defined function. The engine registers this interface as Qor\Function; the stub names it
 * Function_ because "function" is a keyword of the language.
 */
interface Function_
{
    public function name(): string;

    public function simpleName(): string;

    public function arguments(): array;

    public function returnType(): ?Type;

    public function signature(): string;

    public function language(): string;

    public function body(): string;

    public function isCalledOnNullInput(): bool;
}
