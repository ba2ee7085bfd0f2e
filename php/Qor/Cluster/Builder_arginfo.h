/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 84d1f88ee8879605f6020f60f6f16764cb710f58 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_build, 0, 0, Qor\\Cluster, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withDefaultConsistency, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, consistency, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withDefaultPageSize, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, pageSize, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withDefaultTimeout, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, timeout, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withContactPoints, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, host, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, hosts, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withPort, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, port, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withRoundRobinLoadBalancingPolicy, 0, 0, Qor\\Cluster\\Builder, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withDatacenterAwareRoundRobinLoadBalancingPolicy, 0, 3, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, localDatacenter, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, hostPerRemoteDatacenter, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, useRemoteDatacenterForLocalConsistencies, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withBlackListHosts, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, hosts, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, moreHosts, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withWhiteListHosts arginfo_class_Qor_Cluster_Builder_withBlackListHosts

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withBlackListDCs, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, dcs, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, moreDcs, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withWhiteListDCs arginfo_class_Qor_Cluster_Builder_withBlackListDCs

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting, 0, 0, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, enabled, _IS_BOOL, 0, "true")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withCredentials, 0, 2, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, username, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, password, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withPlaintextAuthenticator arginfo_class_Qor_Cluster_Builder_withCredentials

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withGssapiAuthenticator, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, service, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, principal, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withConnectTimeout arginfo_class_Qor_Cluster_Builder_withDefaultTimeout

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withRequestTimeout, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, timeout, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withSSL, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_OBJ_INFO(0, options, Qor\\SSLOptions, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withGraphOptions, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_OBJ_INFO(0, options, Qor\\Graph\\Options, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withPersistentSessions arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withProtocolVersion, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, version, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withIOThreads, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, count, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withConnectionsPerHost, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, core, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, max, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withReconnectInterval, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, interval, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withLatencyAwareRouting arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

#define arginfo_class_Qor_Cluster_Builder_withTCPNodelay arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withTCPKeepalive, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, delay, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withRetryPolicy, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_OBJ_INFO(0, policy, Qor\\RetryPolicy, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_Builder_withTimestampGenerator, 0, 1, Qor\\Cluster\\Builder, 0)
	ZEND_ARG_OBJ_INFO(0, generator, Qor\\TimestampGenerator, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Cluster_Builder_withSchemaMetadata arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

#define arginfo_class_Qor_Cluster_Builder_withHostnameResolution arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

#define arginfo_class_Qor_Cluster_Builder_withRandomizedContactPoints arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting

#define arginfo_class_Qor_Cluster_Builder_withConnectionHeartbeatInterval arginfo_class_Qor_Cluster_Builder_withReconnectInterval


ZEND_METHOD(Qor_Cluster_Builder, build);
/* Each ZEND_METHOD line here only declares a C function named from the class and the method, such
   as zim_Qor_Cluster_Builder_withDefaultConsistency. The method table below takes the address of
   each one, so the prototypes must come before it, and a method without a definition elsewhere
   fails at link time. */
ZEND_METHOD(Qor_Cluster_Builder, withDefaultConsistency);
ZEND_METHOD(Qor_Cluster_Builder, withDefaultPageSize);
/* Typed mixed, so the signature lets null, strings and arrays through. The arginfo serves
   reflection and named arguments, and PHP does not check an internal method's arguments against it
   in normal builds, so the method body has to validate the value itself. */
ZEND_METHOD(Qor_Cluster_Builder, withDefaultTimeout);
/* One host is required and more may follow as a variadic tail: a call with three hosts fills host
   with the first and hosts with the other two. */
ZEND_METHOD(Qor_Cluster_Builder, withContactPoints);
ZEND_METHOD(Qor_Cluster_Builder, withPort);
ZEND_METHOD(Qor_Cluster_Builder, withRoundRobinLoadBalancingPolicy);
/* All three arguments are required and none has a default, unlike the plain round robin method
   above, which takes none. */
ZEND_METHOD(Qor_Cluster_Builder, withDatacenterAwareRoundRobinLoadBalancingPolicy);
ZEND_METHOD(Qor_Cluster_Builder, withBlackListHosts);
/* Shares its arginfo with withBlackListHosts through a #define, so both show the parameter names
   hosts and moreHosts. Renaming one there changes what named arguments the other accepts. */
ZEND_METHOD(Qor_Cluster_Builder, withWhiteListHosts);
ZEND_METHOD(Qor_Cluster_Builder, withBlackListDCs);
ZEND_METHOD(Qor_Cluster_Builder, withWhiteListDCs);
/* Its arginfo, one optional bool named enabled with default true, is reused by six other switches:
   persistent sessions, latency-aware routing, TCP nodelay, schema metadata, hostname resolution
   and randomized contact points. The default in the arginfo is only text for reflection and named
   arguments; with no argument passed, the method body must supply true itself. */
ZEND_METHOD(Qor_Cluster_Builder, withTokenAwareRouting);
ZEND_METHOD(Qor_Cluster_Builder, withCredentials);
ZEND_METHOD(Qor_Cluster_Builder, withPlaintextAuthenticator);
/* Only service counts as required. The arginfo records no default for principal, so reflection
   cannot report one and the body has to handle a call with a single argument. */
ZEND_METHOD(Qor_Cluster_Builder, withGssapiAuthenticator);
/* Reuses the arginfo of withDefaultTimeout, so its timeout is mixed, while withRequestTimeout
   declares a float. */
ZEND_METHOD(Qor_Cluster_Builder, withConnectTimeout);
/* Declared as a float, for which PHP also accepts an int even under strict types: 5 arrives as
   5.0. */
ZEND_METHOD(Qor_Cluster_Builder, withRequestTimeout);
/* The options type is not nullable, so the signature offers no way to clear the setting by passing
   null. The same holds for the object parameters of withGraphOptions, withRetryPolicy and
   withTimestampGenerator. */
ZEND_METHOD(Qor_Cluster_Builder, withSSL);
ZEND_METHOD(Qor_Cluster_Builder, withGraphOptions);
ZEND_METHOD(Qor_Cluster_Builder, withPersistentSessions);
ZEND_METHOD(Qor_Cluster_Builder, withProtocolVersion);
ZEND_METHOD(Qor_Cluster_Builder, withIOThreads);
/* max defaults to null, which lets the body tell "no maximum given" from a number. A call with
   only core is therefore valid. */
ZEND_METHOD(Qor_Cluster_Builder, withConnectionsPerHost);
ZEND_METHOD(Qor_Cluster_Builder, withReconnectInterval);
ZEND_METHOD(Qor_Cluster_Builder, withLatencyAwareRouting);
ZEND_METHOD(Qor_Cluster_Builder, withTCPNodelay);
/* Takes a required delay of type mixed instead of the optional bool of withTCPNodelay, so it
   cannot be called without an argument. */
ZEND_METHOD(Qor_Cluster_Builder, withTCPKeepalive);
ZEND_METHOD(Qor_Cluster_Builder, withRetryPolicy);
ZEND_METHOD(Qor_Cluster_Builder, withTimestampGenerator);
ZEND_METHOD(Qor_Cluster_Builder, withSchemaMetadata);
ZEND_METHOD(Qor_Cluster_Builder, withHostnameResolution);
ZEND_METHOD(Qor_Cluster_Builder, withRandomizedContactPoints);
/* Borrows the arginfo of withReconnectInterval, so its single required parameter is called
   interval for named arguments. */
ZEND_METHOD(Qor_Cluster_Builder, withConnectionHeartbeatInterval);


/* Ties each PHP method name to its C function, arginfo and flags. Registration walks the array
   until the empty ZEND_FE_END entry, so that entry must stay last or the walk runs past the end.
   No entry has the static flag, so each method needs an instance. The class keeps a pointer to
   this table, which static storage keeps valid. */
static const zend_function_entry class_Qor_Cluster_Builder_methods[] = {
	ZEND_ME(Qor_Cluster_Builder, build, arginfo_class_Qor_Cluster_Builder_build, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withDefaultConsistency, arginfo_class_Qor_Cluster_Builder_withDefaultConsistency, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withDefaultPageSize, arginfo_class_Qor_Cluster_Builder_withDefaultPageSize, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withDefaultTimeout, arginfo_class_Qor_Cluster_Builder_withDefaultTimeout, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withContactPoints, arginfo_class_Qor_Cluster_Builder_withContactPoints, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withPort, arginfo_class_Qor_Cluster_Builder_withPort, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withRoundRobinLoadBalancingPolicy, arginfo_class_Qor_Cluster_Builder_withRoundRobinLoadBalancingPolicy, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withDatacenterAwareRoundRobinLoadBalancingPolicy, arginfo_class_Qor_Cluster_Builder_withDatacenterAwareRoundRobinLoadBalancingPolicy, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withBlackListHosts, arginfo_class_Qor_Cluster_Builder_withBlackListHosts, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withWhiteListHosts, arginfo_class_Qor_Cluster_Builder_withWhiteListHosts, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withBlackListDCs, arginfo_class_Qor_Cluster_Builder_withBlackListDCs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withWhiteListDCs, arginfo_class_Qor_Cluster_Builder_withWhiteListDCs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withTokenAwareRouting, arginfo_class_Qor_Cluster_Builder_withTokenAwareRouting, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withCredentials, arginfo_class_Qor_Cluster_Builder_withCredentials, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withPlaintextAuthenticator, arginfo_class_Qor_Cluster_Builder_withPlaintextAuthenticator, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withGssapiAuthenticator, arginfo_class_Qor_Cluster_Builder_withGssapiAuthenticator, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withConnectTimeout, arginfo_class_Qor_Cluster_Builder_withConnectTimeout, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withRequestTimeout, arginfo_class_Qor_Cluster_Builder_withRequestTimeout, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withSSL, arginfo_class_Qor_Cluster_Builder_withSSL, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withGraphOptions, arginfo_class_Qor_Cluster_Builder_withGraphOptions, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withPersistentSessions, arginfo_class_Qor_Cluster_Builder_withPersistentSessions, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withProtocolVersion, arginfo_class_Qor_Cluster_Builder_withProtocolVersion, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withIOThreads, arginfo_class_Qor_Cluster_Builder_withIOThreads, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withConnectionsPerHost, arginfo_class_Qor_Cluster_Builder_withConnectionsPerHost, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withReconnectInterval, arginfo_class_Qor_Cluster_Builder_withReconnectInterval, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withLatencyAwareRouting, arginfo_class_Qor_Cluster_Builder_withLatencyAwareRouting, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withTCPNodelay, arginfo_class_Qor_Cluster_Builder_withTCPNodelay, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withTCPKeepalive, arginfo_class_Qor_Cluster_Builder_withTCPKeepalive, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withRetryPolicy, arginfo_class_Qor_Cluster_Builder_withRetryPolicy, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withTimestampGenerator, arginfo_class_Qor_Cluster_Builder_withTimestampGenerator, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withSchemaMetadata, arginfo_class_Qor_Cluster_Builder_withSchemaMetadata, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withHostnameResolution, arginfo_class_Qor_Cluster_Builder_withHostnameResolution, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withRandomizedContactPoints, arginfo_class_Qor_Cluster_Builder_withRandomizedContactPoints, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Cluster_Builder, withConnectionHeartbeatInterval, arginfo_class_Qor_Cluster_Builder_withConnectionHeartbeatInterval, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Registers the class with the engine and returns its entry. It is meant to run once, during
   module startup. It does not assign php_driver_cluster_builder_ce, so the caller has to keep the
   result. Classes named in the arginfo, such as Qor\SSLOptions, are stored by name and need not be
   registered first. */
static zend_class_entry *register_class_Qor_Cluster_Builder(void)
{
	/* ce is a temporary template on the stack; class_entry points to the lasting copy that the
	   engine makes from it. Later changes must go through class_entry, because edits to ce after
	   registration are lost. */
	zend_class_entry ce, *class_entry;

	/* The macro joins the two parts with a backslash at compile time, giving Qor\Cluster\Builder,
	   and takes the length with sizeof, so both must be string literals. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Cluster", "Builder", class_Qor_Cluster_Builder_methods);
	/* NULL means no parent class. This call also fills function_table from the method array, so
	   the attribute lookups below work only after it. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* OR is used because registration has already set flags that must survive. The added ones
	   forbid subclassing, make writes to undeclared properties throw, and make serialize and
	   unserialize refuse the object. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;


	/* Marks the password so that PHP hides its value in stack traces. Parameters count from 0, so
	   1 is password and username stays visible. The key is lower case because function_table
	   stores method names that way; sizeof minus 1 drops the ending zero byte, giving 15. If the
	   method is renamed, this key must change too, or the lookup returns null. */
	zend_add_parameter_attribute(zend_hash_str_find_ptr(&class_entry->function_table, "withcredentials", sizeof("withcredentials") - 1), 1, ZSTR_KNOWN(ZEND_STR_SENSITIVEPARAMETER), 0);

	/* Needs its own call although it shares arginfo with withCredentials: the attribute belongs to
	   the registered function, not to the shared signature. */
	zend_add_parameter_attribute(zend_hash_str_find_ptr(&class_entry->function_table, "withplaintextauthenticator", sizeof("withplaintextauthenticator") - 1), 1, ZSTR_KNOWN(ZEND_STR_SENSITIVEPARAMETER), 0);

	/* The engine's class table owns this entry, so the caller may store the pointer and add to it
	   but must not free it. */
	return class_entry;
}
