/*
 * Pairs values with marker columns purely by position, which is why differing counts are turned
 * away before the row is built; the value bytes pass through without being decoded.
 */
#include "echo.hpp"

namespace qorsim {

std::optional<Result> echo_result(const std::vector<ColumnSpec>& binds,
                                  const std::vector<WireValue>& values) {
  if (values.empty() || values.size() != binds.size()) return std::nullopt;
  Result result;
  result.kind = Result::kRows;
  result.columns = binds;
  Row row;
  row.reserve(values.size());
  for (const WireValue& value : values) {
    if (value.kind == WireValue::kValue)
      row.emplace_back(value.data);
    else
      row.emplace_back(std::nullopt);
  }
  result.rows.push_back(std::move(row));
  return result;
}

} // namespace qorsim
