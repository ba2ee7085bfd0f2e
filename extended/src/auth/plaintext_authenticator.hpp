// SASL PLAIN for the extended server: the client names the mechanism, the node answers
// "PLAIN-START", then the credentials follow. Other servers get the credentials at once.
#ifndef QOR_PLAINTEXT_AUTHENTICATOR_HPP
#define QOR_PLAINTEXT_AUTHENTICATOR_HPP

#include "cass.h"

#include <cstddef>

namespace qor {

void plaintext_initial_callback(CassAuthenticator* auth, void* data);
void plaintext_challenge_callback(CassAuthenticator* auth, void* data, const char* token,
                                  size_t token_size);

extern const CassAuthenticatorCallbacks plaintext_authenticator_callbacks;

} // namespace qor

#endif
