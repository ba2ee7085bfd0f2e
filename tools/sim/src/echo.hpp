// Echo mode: a node that answers every EXECUTE (and every QUERY with values) with one row holding
// the values it received, byte for byte, typed by the statement's bind markers. Clients use it to
// check that what they write reads back equal without a table to store it in.
#pragma once

#include "bytes.hpp"
#include "engine.hpp"

#include <optional>
#include <vector>

namespace qorsim {

// The echo of values bound to markers typed by binds: a rows result whose columns are the bind
// markers and whose one row holds the values (unset and null values as null). No echo (nullopt)
// for a request without values or with another number of values than markers; the engine then
// answers it as usual.
std::optional<Result> echo_result(const std::vector<ColumnSpec>& binds,
                                  const std::vector<WireValue>& values);

} // namespace qorsim
