/*
 * qor: the exported C interface of the extended edition (the qor_* family): graph statements
 * and results, geometry values and the extended authenticators. It builds on cass.h.
 */
#ifndef QOR_QOR_H
#define QOR_QOR_H

#include "cass.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------------
 * Clusters of the extended server and its authenticators
 * ------------------------------------------------------------------------------------------- */

/* A cluster as cass_cluster_new makes it, whose routing tries a request's preferred host first
 * (graph analytics queries name the analytics master). Freed with cass_cluster_free. */
CASS_EXPORT CassCluster* cass_cluster_new_qor(void);

/* SASL PLAIN. Against the extended server's authenticator class the client names the mechanism
 * ("PLAIN") and sends the credentials after the node's "PLAIN-START"; against any other class
 * the credentials go in the first answer. Replaces the cluster's authenticator; the copies of
 * the credentials are wiped when the last session and the cluster let go of them. */
CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator(CassCluster* cluster,
                                                                   const char* username,
                                                                   const char* password);
CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator_n(CassCluster* cluster,
                                                                     const char* username,
                                                                     size_t username_length,
                                                                     const char* password,
                                                                     size_t password_length);

/* SASL GSSAPI (Kerberos): the target is "service@host", host being the node's resolved name or
 * else its address; with an empty principal the library's default credential is used. The
 * server must authenticate itself too (mutual authentication), or the login fails. */
CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator(CassCluster* cluster,
                                                                const char* service,
                                                                const char* principal);
CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator_n(CassCluster* cluster,
                                                                  const char* service,
                                                                  size_t service_length,
                                                                  const char* principal,
                                                                  size_t principal_length);

/* Every GSSAPI library call runs between lock(data) and unlock(data), on whichever driver
 * thread authenticates a connection. Set before any cluster connects. A null argument restores
 * the default no-op pair and returns CASS_ERROR_LIB_BAD_PARAMETERS. */
typedef void (*QorGssapiAuthenticatorLockCallback)(void* data);
typedef void (*QorGssapiAuthenticatorUnlockCallback)(void* data);
CASS_EXPORT CassError qor_gssapi_authenticator_set_lock_callbacks(
    QorGssapiAuthenticatorLockCallback lock_callback,
    QorGssapiAuthenticatorUnlockCallback unlock_callback, void* data);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QOR_QOR_H */
