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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QOR_QOR_H */
