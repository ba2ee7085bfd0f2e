<?php

/** @generate-function-entries */

namespace Qor\Testing;

/**
 * Makes the driver log the message at the level (1 CRITICAL to 6 TRACE), on this thread or on a
 * thread of its own.
 */
function log(int $level, string $message, bool $fromOtherThread = false): void {}

/**
 * Makes $threads threads log $message $lines times each at ERROR, while this thread sets
 * "qor.log" to each of $paths in turn, over and over, until they are done.
 */
function logFromThreads(int $threads, int $lines, string $message, array $paths = []): void {}

/** The driver's current log level (0 to 6). */
function logLevel(): int {}

/**
 * Throws the exception that the module throws for the driver error code: with the driver's text,
 * or with the first $length bytes of $message as a server's text.
 */
function throwError(int $code, ?string $message = null, ?int $length = null): never {}

/** Throws the module's bad-argument exception for the value. */
function throwBadArgument(mixed $value, string $name, string $expected): never {}

function hexFromBytes(string $bytes): string {}

/**
 * A UUID from the process's generator in its text form: version 4 (random) or version 1 (for
 * now, or for the given milliseconds since the epoch).
 */
function makeUuid(int $version, ?int $timestamp = null): string {}

/**
 * Puts a persistent entry under $key in the engine's persistent list, as the persistent clusters
 * ("cluster": a new driver cluster) and sessions ("session": a box around a stand-in session)
 * do, replacing any entry with that key, and counts it on the info page.
 */
function addPersistentEntry(string $kind, string $key): void {}

/** A last page over a copy of $rows, as a session makes one for a result without more pages. */
function rows(array $rows): \Qor\Rows {}

/**
 * A rows future over the connect future of a new driver session to $host:$port (the session is
 * freed with the future), so that tests can wait on driver work that has not finished.
 */
function connectFutureRows(string $host, int $port, int $connectTimeoutMs): \Qor\FutureRows {}

/** The close future of a driver session that never connected (it holds the close error). */
function closeUnconnected(): \Qor\FutureClose {}

/**
 * Parses a column validator as the legacy schema tables hold it:
 * ["type" => Qor\Type, "reversed" => bool, "frozen" => bool].
 */
function parseValidator(string $validator): array {}

/** The names of the request's Type cache slots that hold a Type ("int", "point" ...). */
function typeCacheSlots(): array {}

/**
 * The Type that the module reads from a driver data type: a copy of $type's own data type, or
 * for $case "user_type" a user type ks.address with a text field "name" made by the driver, and
 * for "custom_list" a list of the custom class org.example.Point.
 */
function typeFromDriver(?\Qor\Type $type, string $case = ""): ?\Qor\Type {}

/**
 * The value that the module makes for a value read from the server: "time" from nanoseconds
 * (an int), "timeuuid" from the UUID's text.
 */
function scalarFromDriver(string $kind, int|string $value): \Qor\Value {}

/** The module's hash of a value, as Qor\Map and Qor\Set match keys with it. */
function valueHash(mixed $value): int {}

/** The module's order of two values (-1, 0 or 1), as Qor\Map and Qor\Set match keys with it. */
function compareValues(mixed $a, mixed $b): int {}

/** The big-endian two's complement bytes of an integer given as text (a Qor\Varint text). */
function varintToBytes(string $value): string {}

/** The integer, as decimal text, that big-endian two's complement bytes encode. */
function varintFromBytes(string $bytes): string {}

/**
 * The bytes that the driver encodes for $value as a value of $type (checked against it first),
 * as a bound value carries them without its length; null for a null value.
 */
function encodeValue(\Qor\Type $type, mixed $value): ?string {}

/**
 * Reads $bytes (null: a null value) as the one value of a column of $type in a one-row RESULT
 * that the driver decodes at the protocol version, and returns what the module makes of it.
 */
function decodeValue(\Qor\Type $type, ?string $bytes, int $protocolVersion): mixed {}

/**
 * Decodes a RESULT of the columns ([name, Qor\Type] pairs, names may repeat) and rows (one
 * string of value bytes or null per column) as the driver does, and returns the module's rows.
 */
function decodeRows(array $columns, array $rows, int $protocolVersion): array {}
