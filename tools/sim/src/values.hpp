// Typed column values: CQL literals and bound values turned into their encoded bytes, the
// order of values (clustering columns, set elements, map keys) and the collection forms of the
// older protocol versions.
#pragma once

#include <vector>

#include "bytes.hpp"
#include "cql.hpp"
#include "types.hpp"

namespace qorsim {

// The values bound to a statement's markers, already matched to marker positions.
using BoundValues = std::vector<WireValue>;

// Encodes `term` for a receiver of type `type`. Values come out in the protocol-3 form
// (4-byte counts and sizes). Throws CqlError (invalid request) on a mismatch.
WireValue encode_term(const Term& term, const Type& type, const BoundValues& bound,
                      const std::string& receiver);

// Checks a bound value's bytes against its type (fixed sizes, nested lengths).
void validate_value(const Type& type, const Bytes& value, const std::string& receiver);

int compare_values(const Type& type, const Bytes& a, const Bytes& b);

// Converts the top level of a collection value between the protocol-3 form and the 2-byte form
// of protocol versions 1 and 2. Other values are returned unchanged.
Bytes collection_to_v2(const Type& type, const Bytes& v3);
Bytes collection_from_v2(const Type& type, const Bytes& v2);

// Splits a protocol-3 collection or tuple/udt value into its elements (null elements as nullopt).
std::vector<std::optional<Bytes>> split_elements(const Bytes& value, bool counted);
Bytes join_elements(const std::vector<std::optional<Bytes>>& items, bool counted);

Bytes uuid_from_text(const std::string& text);
std::string uuid_to_text(const Bytes& b);
Bytes random_uuid();
Bytes time_uuid();
int64_t now_ms();

} // namespace qorsim
