<?php

/** @generate-class-entries */

namespace Qor\SSLOptions;

/**
 * @strict-properties
 * @not-serializable
 */
final class Builder
{
    public function build(): \Qor\SSLOptions {}

    public function withTrustedCerts(mixed $path, mixed ...$paths): Builder {}

    public function withVerifyFlags(int $flags): Builder {}

    public function withClientCert(string $path): Builder {}

    public function withPrivateKey(string $path, #[\SensitiveParameter] ?string $passphrase = null): Builder {}
}
