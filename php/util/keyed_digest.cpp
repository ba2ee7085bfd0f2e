/*
 * Builds an HMAC by hand on the engine's SHA-256. The constructor starts the inner hash with the
 * padded key, add and add_int feed it, and finish_hex closes it and hashes the result again under
 * the outer pad. Every object draws on one process-wide key, so the same sequence of pieces gives
 * the same text as long as the process lives. finish_hex comes last and once, since it finalises
 * the context.
 */
#include "util/keyed_digest.hpp"

// The engine declares these without C linkage.
extern "C" {
#include <ext/hash/php_hash.h>
#include <ext/hash/php_hash_sha.h>
#include <ext/random/php_random.h>
}

#include <cstring>

// The class keeps its context as raw bytes so that its header needs no engine hash types; this
// stops the build if the real context outgrows them.
static_assert(sizeof(PHP_SHA256_CTX) <= 256, "the digest context does not fit its buffer");

namespace {

// SHA-256 works on 64-byte blocks; a key of exactly one block needs no hashing or zero padding
// before HMAC uses it.
constexpr size_t block_size = 64;

// Process memory, made on first use and never shown; a forked child keeps its parent's key,
// which is harmless: keys made with it never leave the process.
bool key_ready = false;
unsigned char process_key[block_size];

const unsigned char* digest_key() {
  if (!key_ready) {
    if (php_random_bytes_silent(process_key, sizeof(process_key)) != SUCCESS) {
      // No randomness: fall back to a key that differs per process and per start. Digests then
      // still separate configurations, which is what they are for.
      uint64_t seed = static_cast<uint64_t>(getpid()) ^ reinterpret_cast<uintptr_t>(&seed);
      for (size_t i = 0; i < sizeof(process_key); ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        process_key[i] = static_cast<unsigned char>(seed >> 56);
      }
    }
    // Set on both paths, because the constructor and finish_hex each ask for the key and must get
    // the same bytes.
    key_ready = true;
  }
  return process_key;
}

PHP_SHA256_CTX* context_of(unsigned char* buffer) {
  return reinterpret_cast<PHP_SHA256_CTX*>(buffer);
}

} // namespace

php_driver_keyed_digest::php_driver_keyed_digest() {
  const unsigned char* key = digest_key();
  unsigned char inner[block_size];
  for (size_t i = 0; i < block_size; ++i)
    inner[i] = key[i] ^ 0x36;
  PHP_SHA256Init(context_of(context_));
  PHP_SHA256Update(context_of(context_), inner, block_size);
  // The pad is the key under a fixed XOR, so it would give the key away if left on the stack.
  ZEND_SECURE_ZERO(inner, sizeof(inner));
}

php_driver_keyed_digest::~php_driver_keyed_digest() {
  ZEND_SECURE_ZERO(context_, sizeof(context_));
}

void php_driver_keyed_digest::add(const void* data, size_t length) {
  add_int(static_cast<int64_t>(length));
  PHP_SHA256Update(context_of(context_), static_cast<const unsigned char*>(data), length);
}

void php_driver_keyed_digest::add_int(int64_t value) {
  unsigned char bytes[8];
  // Most significant byte first, whatever the machine's byte order: 258 becomes six zero bytes,
  // then 1 and 2.
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
  PHP_SHA256Update(context_of(context_), bytes, sizeof(bytes));
}

void php_driver_keyed_digest::finish_hex(char out[PHP_DRIVER_DIGEST_HEX_SIZE]) {
  unsigned char inner_digest[PHP_DRIVER_DIGEST_SIZE];
  PHP_SHA256Final(inner_digest, context_of(context_));
  const unsigned char* key = digest_key();
  unsigned char outer[block_size];
  for (size_t i = 0; i < block_size; ++i)
    outer[i] = key[i] ^ 0x5c;
  PHP_SHA256_CTX outer_context;
  PHP_SHA256Init(&outer_context);
  PHP_SHA256Update(&outer_context, outer, block_size);
  PHP_SHA256Update(&outer_context, inner_digest, sizeof(inner_digest));
  unsigned char digest[PHP_DRIVER_DIGEST_SIZE];
  PHP_SHA256Final(digest, &outer_context);
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < PHP_DRIVER_DIGEST_SIZE; ++i) {
    // High half first: the byte 0xaf is written as "af".
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 0x0f];
  }
  out[2 * PHP_DRIVER_DIGEST_SIZE] = '\0';
  ZEND_SECURE_ZERO(outer, sizeof(outer));
  ZEND_SECURE_ZERO(inner_digest, sizeof(inner_digest));
  ZEND_SECURE_ZERO(&outer_context, sizeof(outer_context));
}

void php_driver_digest_secret(const char* secret, size_t length,
                              char out[PHP_DRIVER_DIGEST_HEX_SIZE]) {
  // The empty text can't collide with a real digest, which has 64 digits, so "no secret" stays
  // distinct.
  if (length == 0) {
    out[0] = '\0';
    return;
  }
  php_driver_keyed_digest digest;
  digest.add(secret, length);
  digest.finish_hex(out);
}
