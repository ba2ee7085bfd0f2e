/*
 * Builds conditions on requests, prepares them and tests requests against them. A condition is a
 * tree: it has tests of its own and lists of parts, and both compile() and holds() walk it
 * recursively. compile() has to run before holds() wherever a regular expression is used. holds()
 * changes nothing and leaves the attempt range to its caller.
 */
#include "rules.hpp"

namespace qorsim {

RuleCondition RuleCondition::And(std::vector<RuleCondition> parts) {
  RuleCondition c;
  c.all_of = std::move(parts);
  return c;
}

// With no parts the any_of test is skipped, so the result holds for every request.
RuleCondition RuleCondition::Or(std::vector<RuleCondition> parts) {
  RuleCondition c;
  c.any_of = std::move(parts);
  return c;
}

RuleCondition RuleCondition::Not(RuleCondition part) {
  RuleCondition c;
  c.none_of.push_back(std::move(part));
  return c;
}

// Stops at the first expression that fails. Copies made afterwards share the compiled expression.
bool RuleCondition::compile(std::string* error) {
  if (query_match == kRegex) {
    try {
      regex_ = std::make_shared<const std::regex>(query);
    } catch (const std::regex_error& e) {
      *error = "the regular expression " + query + " does not compile: " + e.what();
      return false;
    }
  }
  for (auto* parts : {&all_of, &any_of, &none_of}) {
    for (auto& part : *parts) {
      if (!part.compile(error)) return false;
    }
  }
  return true;
}

namespace {

bool query_holds(RuleCondition::QueryMatch match, const std::string& wanted,
                 const std::regex* regex, const RequestFacts& r) {
  if (match == RuleCondition::kAnyQuery) return true;
  // Only requests that carry a statement's text (or name one by id) have a query to match.
  if (r.query == nullptr) return false;
  const std::string& query = *r.query;
  switch (match) {
  case RuleCondition::kExact: return query == wanted;
  // A query shorter than the prefix compares unequal.
  case RuleCondition::kPrefix: return query.compare(0, wanted.size(), wanted) == 0;
  // Searches anywhere in the text; a pattern needs ^ and $ to cover it all.
  case RuleCondition::kRegex: return regex != nullptr && std::regex_search(query, *regex);
  default: return false;
  }
}

} // namespace

// Unset fields are passed over, so a default condition holds for every request.
bool RuleCondition::holds(const RequestFacts& r) const {
  if (node != 0 && node != r.node) return false;
  if (opcode >= 0 && opcode != r.opcode) return false;
  if (!query_holds(query_match, query, regex_.get(), r)) return false;
  if (!prepared_id.empty() && (r.prepared_id == nullptr || *r.prepared_id != prepared_id))
    return false;
  if (consistency >= 0 && consistency != r.consistency) return false;
  for (const auto& part : all_of) {
    if (!part.holds(r)) return false;
  }
  if (!any_of.empty()) {
    bool any = false;
    for (const auto& part : any_of)
      any = any || part.holds(r);
    if (!any) return false;
  }
  for (const auto& part : none_of) {
    if (part.holds(r)) return false;
  }
  return true;
}

} // namespace qorsim
