/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 33c2d3b0e98163d8062441450684f79f35f1a8d4 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_SSLOptions_Builder_build, 0, 0, Qor\\SSLOptions, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_SSLOptions_Builder_withTrustedCerts, 0, 1, Qor\\SSLOptions\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, path, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, paths, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_SSLOptions_Builder_withVerifyFlags, 0, 1, Qor\\SSLOptions\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, flags, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_SSLOptions_Builder_withClientCert, 0, 1, Qor\\SSLOptions\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, path, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_SSLOptions_Builder_withPrivateKey, 0, 1, Qor\\SSLOptions\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, path, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, passphrase, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_SSLOptions_Builder, build);
/* Declared with one required path and a variadic tail, all mixed, so the method itself has to
   reject values that are not strings. */
ZEND_METHOD(Qor_SSLOptions_Builder, withTrustedCerts);
ZEND_METHOD(Qor_SSLOptions_Builder, withVerifyFlags);
ZEND_METHOD(Qor_SSLOptions_Builder, withClientCert);
/* The passphrase is an optional nullable string; leaving it out and passing null reach the method
   alike. */
ZEND_METHOD(Qor_SSLOptions_Builder, withPrivateKey);


/* Each entry ties a PHP method name to its C handler and arginfo; ZEND_FE_END marks where the
   engine stops reading. */
static const zend_function_entry class_Qor_SSLOptions_Builder_methods[] = {
	ZEND_ME(Qor_SSLOptions_Builder, build, arginfo_class_Qor_SSLOptions_Builder_build, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_SSLOptions_Builder, withTrustedCerts, arginfo_class_Qor_SSLOptions_Builder_withTrustedCerts, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_SSLOptions_Builder, withVerifyFlags, arginfo_class_Qor_SSLOptions_Builder_withVerifyFlags, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_SSLOptions_Builder, withClientCert, arginfo_class_Qor_SSLOptions_Builder_withClientCert, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_SSLOptions_Builder, withPrivateKey, arginfo_class_Qor_SSLOptions_Builder_withPrivateKey, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Registers the class without a parent or interfaces; create_object and the handlers are left for
   the caller to set. */
static zend_class_entry *register_class_Qor_SSLOptions_Builder(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\SSLOptions", "Builder", class_Qor_SSLOptions_Builder_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;


	/* Marks parameter 1, counted from 0 and so the passphrase, as sensitive, which makes PHP hide
	   its value in backtraces. The lookup needs the registered function table, whose keys are
	   lowercase, and sizeof minus 1 leaves out the closing NUL: 15 - 1 = 14 letters. The found
	   pointer is untyped, a conversion C++ does not do by itself; Builder.cpp includes
	   util/arginfo_cpp.hpp ahead of this header. */
	zend_add_parameter_attribute(zend_hash_str_find_ptr(&class_entry->function_table, "withprivatekey", sizeof("withprivatekey") - 1), 1, ZSTR_KNOWN(ZEND_STR_SENSITIVEPARAMETER), 0);

	return class_entry;
}
