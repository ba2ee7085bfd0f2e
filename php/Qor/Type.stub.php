<?php

/** @generate-class-entries */

namespace Qor;

/**
 * A CQL type: a scalar, a list, set or map of other Types, a tuple, a user type, or a custom type
 * named by its server class name. Types never change once made.
 * @not-serializable
 * @strict-properties
 */
abstract class Type
{
    abstract public function name(): ?string;

    abstract public function __toString(): string;

    /** A value of this Type made from the arguments. */
    abstract public function create(mixed ...$value): mixed;

    final public static function ascii(): Type\Scalar {}

    final public static function bigint(): Type\Scalar {}

    final public static function smallint(): Type\Scalar {}

    final public static function tinyint(): Type\Scalar {}

    final public static function blob(): Type\Scalar {}

    final public static function boolean(): Type\Scalar {}

    final public static function counter(): Type\Scalar {}

    final public static function decimal(): Type\Scalar {}

    final public static function double(): Type\Scalar {}

    final public static function float(): Type\Scalar {}

    final public static function int(): Type\Scalar {}

    final public static function text(): Type\Scalar {}

    final public static function timestamp(): Type\Scalar {}

    final public static function date(): Type\Scalar {}

    final public static function time(): Type\Scalar {}

    final public static function uuid(): Type\Scalar {}

    final public static function varchar(): Type\Scalar {}

    final public static function varint(): Type\Scalar {}

    final public static function timeuuid(): Type\Scalar {}

    final public static function inet(): Type\Scalar {}

    final public static function collection(Type $type): Type\Collection {}

    final public static function set(Type $type): Type\Set {}

    final public static function map(Type $keyType, Type $valueType): Type\Map {}

    /** One or more Types, the members in order. */
    final public static function tuple(mixed ...$types): Type\Tuple {}

    /** Pairs of a field name and its Type: userType(name, type, name, type ...). */
    final public static function userType(mixed ...$types): Type\UserType {}
}
