/*
 * Collects TLS settings in a fluent PHP object and turns them into a configured driver context.
 * The setters check each path when it is given and store only the path; build opens the files
 * again, passes their bytes to the driver and adds the same bytes to a digest. An unusable path is
 * thus an invalid argument in a setter but a runtime error in build. Secrets held by the builder
 * are overwritten before their memory is released.
 */
#include "Qor/SSLOptions/Builder.hpp"

#include "Qor/Exception.hpp"
#include "Qor/SSLOptions.hpp"
#include "util/object.hpp"

// clang-format off
#include "util/arginfo_cpp.hpp"
#include "Qor/SSLOptions/Builder_arginfo.h"
#undef zend_hash_str_find_ptr
// clang-format on

#include <Zend/zend_exceptions.h>
#include <main/fopen_wrappers.h>
#include <main/php_streams.h>

zend_class_entry* php_driver_ssl_builder_ce = nullptr;

namespace {

// Paths only: build reads the files, so a builder can be built again after they change.
struct php_driver_ssl_builder {
  // Handed unchanged to cass_ssl_set_verify_flags by build, and the first item in the digest.
  int32_t flags;
  // An owned array holding one string reference per entry; it is null exactly when the count is 0.
  zend_string** trusted_certs;
  int32_t trusted_certs_count;
  zend_string* client_cert;
  zend_string* private_key;
  zend_string* passphrase; // wiped when dropped
  zend_object std;
};

zend_object_handlers builder_handlers;

// Overwrites the bytes in place, which is only allowed because withPrivateKey stores a private
// copy that no other holder sees.
void drop_passphrase(php_driver_ssl_builder* self) {
  if (self->passphrase != nullptr) {
    ZEND_SECURE_ZERO(ZSTR_VAL(self->passphrase), ZSTR_LEN(self->passphrase));
    zend_string_release(self->passphrase);
    self->passphrase = nullptr;
  }
}

// Resets the pointer and the count as well, so the builder stays usable and a second call does
// nothing.
void drop_trusted_certs(php_driver_ssl_builder* self) {
  for (int32_t i = 0; i < self->trusted_certs_count; ++i) {
    zend_string_release(self->trusted_certs[i]);
  }
  if (self->trusted_certs != nullptr) efree(self->trusted_certs);
  self->trusted_certs = nullptr;
  self->trusted_certs_count = 0;
}

zend_object* builder_create(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_ssl_builder*>(zend_object_alloc(sizeof(php_driver_ssl_builder), ce));
  // The peer's chain is checked unless the script asks for less (VERIFY_NONE).
  self->flags = CASS_SSL_VERIFY_PEER_CERT;
  self->trusted_certs = nullptr;
  self->trusted_certs_count = 0;
  self->client_cert = nullptr;
  self->private_key = nullptr;
  self->passphrase = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &builder_handlers;
  return &self->std;
}

void builder_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_ssl_builder>(object);
  drop_trusted_certs(self);
  if (self->client_cert != nullptr) zend_string_release(self->client_cert);
  if (self->private_key != nullptr) zend_string_release(self->private_key);
  drop_passphrase(self);
  zend_object_std_dtor(object);
}

int builder_compare(zval* a, zval* b) {
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  return Z_OBJCE_P(a) == Z_OBJCE_P(b) ? 0 : 1;
}

// The engine's is_readable test on a regular local file: the path as given (no include path, no
// stream wrapper), inside open_basedir, readable by this process.
bool is_readable_path(const zend_string* path) {
  // A NUL byte would cut the path short in the C calls below: "ca.pem", NUL, "x" would be tested
  // as "ca.pem".
  if (ZSTR_LEN(path) == 0 || zend_str_has_nul_byte(path)) return false;
  // The 0 keeps the engine's own warning quiet; the setter reports the failure through its
  // exception instead.
  if (php_check_open_basedir_ex(ZSTR_VAL(path), 0) != 0) return false;
  // A certificate or key is a regular file; a directory would only read as empty.
  zend_stat_t info;
  if (VCWD_STAT(ZSTR_VAL(path), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return VCWD_ACCESS(ZSTR_VAL(path), R_OK) == 0;
}

// The class is a parameter because setters throw an invalid argument exception and read_file a
// runtime exception for the same message.
void throw_unreadable(zend_class_entry* ce, const zend_string* path) {
  zend_throw_exception_ex(ce, 0, "The path '%s' doesn't exist or is not readable", ZSTR_VAL(path));
}

// Reads a whole local file; throws and returns null when it cannot be opened or holds nothing.
zend_string* read_file(const zend_string* path) {
  // Checked again although the setters did so, since the path was stored earlier and the limits or
  // the file may have changed by the time build runs.
  if (zend_str_has_nul_byte(path) || php_check_open_basedir(ZSTR_VAL(path)) != 0) {
    throw_unreadable(php_driver_runtime_exception_ce, path);
    return nullptr;
  }
  php_stream* stream = php_stream_fopen(ZSTR_VAL(path), "rb", nullptr);
  if (stream == nullptr) {
    throw_unreadable(php_driver_runtime_exception_ce, path);
    return nullptr;
  }
  zend_string* contents = php_stream_copy_to_mem(stream, PHP_STREAM_COPY_ALL, 0);
  php_stream_close(stream);
  if (contents == nullptr || ZSTR_LEN(contents) == 0) {
    if (contents != nullptr) zend_string_release(contents);
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "The file '%s' is empty",
                            ZSTR_VAL(path));
    return nullptr;
  }
  return contents;
}

// The caller must hold the only reference, as the bytes are destroyed for each holder. build uses
// it on the key text it has just read.
void release_wiped(zend_string* text) {
  ZEND_SECURE_ZERO(ZSTR_VAL(text), ZSTR_LEN(text));
  zend_string_release(text);
}

} // namespace

// Configures a fresh Qor\SSLOptions step by step and returns it only when each step succeeds; on
// failure the half-made object is destroyed and an exception is left pending. The digest gets the
// flags, then a number naming the role before each content. Two trusted certificates A and B plus
// a key K with passphrase P give: flags, 1, A, 1, B, 3, K, 4, P.
ZEND_METHOD(Qor_SSLOptions_Builder, build) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_ssl_builder>(ZEND_THIS);
  zval result;
  object_init_ex(&result, php_driver_ssl_ce);
  auto* ssl = php_driver_fetch<php_driver_ssl>(&result);
  php_driver_keyed_digest digest;

  cass_ssl_set_verify_flags(ssl->ssl, self->flags);
  digest.add_int(self->flags);

  for (int32_t i = 0; i < self->trusted_certs_count; ++i) {
    zend_string* cert = read_file(self->trusted_certs[i]);
    if (cert == nullptr) {
      zval_ptr_dtor(&result);
      return;
    }
    CassError rc = cass_ssl_add_trusted_cert_n(ssl->ssl, ZSTR_VAL(cert), ZSTR_LEN(cert));
    // The role number keeps equal bytes apart: the same certificate given as trusted (1) or as
    // client certificate (2) feeds the digest differently.
    digest.add_int(1);
    digest.add(ZSTR_VAL(cert), ZSTR_LEN(cert));
    // Released after its last use and before the result code is examined, so the failing path has
    // no string left to free.
    zend_string_release(cert);
    if (rc != CASS_OK) {
      zval_ptr_dtor(&result);
      php_driver_throw_error(rc);
      return;
    }
  }

  if (self->client_cert != nullptr) {
    zend_string* cert = read_file(self->client_cert);
    if (cert == nullptr) {
      zval_ptr_dtor(&result);
      return;
    }
    CassError rc = cass_ssl_set_cert_n(ssl->ssl, ZSTR_VAL(cert), ZSTR_LEN(cert));
    digest.add_int(2);
    digest.add(ZSTR_VAL(cert), ZSTR_LEN(cert));
    zend_string_release(cert);
    if (rc != CASS_OK) {
      zval_ptr_dtor(&result);
      php_driver_throw_error(rc);
      return;
    }
  }

  if (self->private_key != nullptr) {
    zend_string* key = read_file(self->private_key);
    if (key == nullptr) {
      zval_ptr_dtor(&result);
      return;
    }
    // The driver reads the key as text, up to its first NUL byte.
    CassError rc = cass_ssl_set_private_key(ssl->ssl, ZSTR_VAL(key),
                                            self->passphrase != nullptr ? ZSTR_VAL(self->passphrase)
                                                                        : nullptr);
    digest.add_int(3);
    digest.add(ZSTR_VAL(key), ZSTR_LEN(key));
    // The 4 is added only when a passphrase was given, so no passphrase and an empty one produce
    // different digests.
    if (self->passphrase != nullptr) {
      digest.add_int(4);
      digest.add(ZSTR_VAL(self->passphrase), ZSTR_LEN(self->passphrase));
    }
    // Has to wait until both the driver and the digest have read the key, and precedes the error
    // check so that a rejected key is wiped too.
    release_wiped(key);
    if (rc != CASS_OK) {
      zval_ptr_dtor(&result);
      php_driver_throw_error(rc);
      return;
    }
  }

  // Replaces the digest of the defaults that was written when the object was created.
  digest.finish_hex(ssl->digest);
  RETURN_COPY_VALUE(&result);
}

// Replaces the list instead of adding to it: after calls with (a, b) and then (c), only c remains.
// The "+" asks for at least one argument, so the list cannot be emptied this way.
ZEND_METHOD(Qor_SSLOptions_Builder, withTrustedCerts) {
  zval* args = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("+", &args, &count);
  auto* self = php_driver_fetch<php_driver_ssl_builder>(ZEND_THIS);
  // Every path is checked before the list changes.
  for (int i = 0; i < count; ++i) {
    zval* path = &args[i];
    if (Z_TYPE_P(path) != IS_STRING) {
      php_driver_throw_bad_argument(path, "path", "a path to a trusted cert file");
      return;
    }
    if (!is_readable_path(Z_STR_P(path))) {
      throw_unreadable(php_driver_invalid_argument_exception_ce, Z_STR_P(path));
      return;
    }
  }
  // The call's arguments hold their own references, so passing a string that is already in the old
  // list is fine even though the old list is released first.
  drop_trusted_certs(self);
  self->trusted_certs = static_cast<zend_string**>(safe_emalloc(count, sizeof(zend_string*), 0));
  for (int i = 0; i < count; ++i) {
    self->trusted_certs[i] = zend_string_copy(Z_STR(args[i]));
  }
  self->trusted_certs_count = count;
  RETURN_OBJ_COPY(Z_OBJ_P(ZEND_THIS));
}

ZEND_METHOD(Qor_SSLOptions_Builder, withVerifyFlags) {
  zend_long flags;
  PHP_DRIVER_PARSE_ARGS("l", &flags);
  auto* self = php_driver_fetch<php_driver_ssl_builder>(ZEND_THIS);
  // Keeps the low 32 bits: 4294967297 becomes 1, while -1 stays -1.
  self->flags = static_cast<int32_t>(static_cast<uint32_t>(flags));
  RETURN_OBJ_COPY(Z_OBJ_P(ZEND_THIS));
}

ZEND_METHOD(Qor_SSLOptions_Builder, withClientCert) {
  zend_string* path;
  PHP_DRIVER_PARSE_ARGS("S", &path);
  if (!is_readable_path(path)) {
    throw_unreadable(php_driver_invalid_argument_exception_ce, path);
    return;
  }
  auto* self = php_driver_fetch<php_driver_ssl_builder>(ZEND_THIS);
  // The argument keeps the new string alive, so releasing the old path first is harmless even when
  // both are the same string.
  if (self->client_cert != nullptr) zend_string_release(self->client_cert);
  self->client_cert = zend_string_copy(path);
  RETURN_OBJ_COPY(Z_OBJ_P(ZEND_THIS));
}

// Sets the key path and passphrase as a pair. A later call without a passphrase also drops the
// earlier one, so an old passphrase is not tried on a new key.
ZEND_METHOD(Qor_SSLOptions_Builder, withPrivateKey) {
  zend_string* path;
  zend_string* passphrase = nullptr;
  PHP_DRIVER_PARSE_ARGS("S|S!", &path, &passphrase);
  if (!is_readable_path(path)) {
    throw_unreadable(php_driver_invalid_argument_exception_ce, path);
    return;
  }
  auto* self = php_driver_fetch<php_driver_ssl_builder>(ZEND_THIS);
  if (self->private_key != nullptr) zend_string_release(self->private_key);
  self->private_key = zend_string_copy(path);
  drop_passphrase(self);
  if (passphrase != nullptr) {
    // An own copy: the script's string may be shared and must not be wiped by us.
    self->passphrase = zend_string_init(ZSTR_VAL(passphrase), ZSTR_LEN(passphrase), 0);
  }
  RETURN_OBJ_COPY(Z_OBJ_P(ZEND_THIS));
}

void php_driver_define_ssl_builder() {
  php_driver_ssl_builder_ce = register_class_Qor_SSLOptions_Builder();
  php_driver_ssl_builder_ce->create_object = builder_create;
  // Must precede the two overrides below, which would otherwise be lost when the table is filled.
  php_driver_init_handlers<php_driver_ssl_builder>(&builder_handlers);
  builder_handlers.free_obj = builder_free;
  builder_handlers.compare = builder_compare;
}
