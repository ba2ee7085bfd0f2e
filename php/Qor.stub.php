<?php

/** @generate-class-entries */

/** The module's entry point: the builders of a cluster and of TLS options, and its constants. */
class Qor
{
    /** @var int */
    public const CONSISTENCY_ANY = 0;
    /** @var int */
    public const CONSISTENCY_ONE = 1;
    /** @var int */
    public const CONSISTENCY_TWO = 2;
    /** @var int */
    public const CONSISTENCY_THREE = 3;
    /** @var int */
    public const CONSISTENCY_QUORUM = 4;
    /** @var int */
    public const CONSISTENCY_ALL = 5;
    /** @var int */
    public const CONSISTENCY_LOCAL_QUORUM = 6;
    /** @var int */
    public const CONSISTENCY_EACH_QUORUM = 7;
    /** @var int */
    public const CONSISTENCY_SERIAL = 8;
    /** @var int */
    public const CONSISTENCY_LOCAL_SERIAL = 9;
    /** @var int */
    public const CONSISTENCY_LOCAL_ONE = 10;
    /** @var int */
    public const VERIFY_NONE = 0;
    /** @var int */
    public const VERIFY_PEER_CERT = 1;
    /** @var int */
    public const VERIFY_PEER_IDENTITY = 2;
    /** @var int */
    public const BATCH_LOGGED = 0;
    /** @var int */
    public const BATCH_UNLOGGED = 1;
    /** @var int */
    public const BATCH_COUNTER = 2;
    /** @var int */
    public const LOG_DISABLED = 0;
    /** @var int */
    public const LOG_CRITICAL = 1;
    /** @var int */
    public const LOG_ERROR = 2;
    /** @var int */
    public const LOG_WARN = 3;
    /** @var int */
    public const LOG_INFO = 4;
    /** @var int */
    public const LOG_DEBUG = 5;
    /** @var int */
    public const LOG_TRACE = 6;
    /** @var string */
    public const TYPE_TEXT = "text";
    /** @var string */
    public const TYPE_ASCII = "ascii";
    /** @var string */
    public const TYPE_VARCHAR = "varchar";
    /** @var string */
    public const TYPE_BIGINT = "bigint";
    /** @var string */
    public const TYPE_SMALLINT = "smallint";
    /** @var string */
    public const TYPE_TINYINT = "tinyint";
    /** @var string */
    public const TYPE_BLOB = "blob";
    /** @var string */
    public const TYPE_BOOLEAN = "boolean";
    /** @var string */
    public const TYPE_COUNTER = "counter";
    /** @var string */
    public const TYPE_DECIMAL = "decimal";
    /** @var string */
    public const TYPE_DOUBLE = "double";
    /** @var string */
    public const TYPE_FLOAT = "float";
    /** @var string */
    public const TYPE_INT = "int";
    /** @var string */
    public const TYPE_TIMESTAMP = "timestamp";
    /** @var string */
    public const TYPE_UUID = "uuid";
    /** @var string */
    public const TYPE_VARINT = "varint";
    /** @var string */
    public const TYPE_TIMEUUID = "timeuuid";
    /** @var string */
    public const TYPE_INET = "inet";
    /** @var string */
    public const VERSION = "1.0.0";
    /** @var string */
    public const CPP_DRIVER_VERSION = "2.5.0";
    /** @var string */
    public const CPP_DRIVER_QOR_VERSION = "1.1.0";

    public static function cluster(): Qor\Cluster\Builder {}

    public static function ssl(): Qor\SSLOptions\Builder {}

    public static function graphOptions(): Qor\Graph\Options\Builder {}
}
