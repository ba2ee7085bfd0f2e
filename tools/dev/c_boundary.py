#!/usr/bin/env python3
"""Wraps every exported function of the C interface in the boundary pair of core/c_boundary.hpp.

The exported functions are the CASS_EXPORT declarations of cass.h and qor.h. Their definitions
are found in driver/src and extended/src: a definition whose name starts a line, or one made by a
macro whose name is pasted together (`cass_tuple_set_##kind`). A wrapped body has QOR_C_BEGIN as
its first line and QOR_C_END(fallback) as its last, the fallback being what the function's family
returns on failure (FALLBACKS below). Run from the checkout root:

    python3 tools/dev/c_boundary.py           # adds the pair (and the include) where it is missing
    python3 tools/dev/c_boundary.py --check   # lists what lacks it and fails; changes nothing

Running it again changes nothing. Bodies are not re-indented: only the two lines are added.
"""
import argparse
import os
import re
import sys

# cass.h, its parts (in the order cass.h includes them) and qor.h.
HEADERS = ["driver/include/cass.h"] + [
    "driver/include/cass/" + part
    for part in ["values.h", "results.h", "cluster.h", "requests.h", "schema.h"]
] + ["driver/include/qor.h"]
SOURCE_DIRS = ["driver/src", "extended/src"]
BOUNDARY_HEADER = "core/c_boundary.hpp"
DECLARATION = re.compile(r"CASS_EXPORT\s+([^;]*?)\b((?:cass|qor)_\w+)\s*\(([^;]*?)\)\s*;", re.S)

# The result each return type gives when an exception stops the body. Pointers not named here
# are handles (null); an enum missing from this table stops the script so that its failure value
# is chosen by hand, as the family's own null-argument case returns it.
FALLBACKS = {
    "void": "",
    "CassError": "CASS_ERROR_LIB_INTERNAL_ERROR",
    "cass_bool_t": "cass_false",
    "size_t": "0",
    "cass_int32_t": "0",
    "cass_uint32_t": "0",
    "cass_int64_t": "0",
    "cass_uint64_t": "0",
    "cass_uint8_t": "0",
    "cass_double_t": "0",
    "CassInet": "CassInet{}",
    "CassVersion": "CassVersion{}",
    "CassValueType": "CASS_VALUE_TYPE_UNKNOWN",
    "CassIteratorType": "CASS_ITERATOR_TYPE_RESULT",
    "CassConsistency": "CASS_CONSISTENCY_UNKNOWN",
    "CassWriteType": "CASS_WRITE_TYPE_UNKNOWN",
    "CassColumnType": "CASS_COLUMN_TYPE_REGULAR",
    "CassIndexType": "CASS_INDEX_TYPE_UNKNOWN",
    "CassClusteringOrder": "CASS_CLUSTERING_ORDER_NONE",
    "QorGraphResultType": "QOR_GRAPH_RESULT_TYPE_NULL",
    # Futures report failures through themselves: an already failed one (null if even that
    # cannot be made).
    "CassFuture*": "cass::internal_error_future()",
}
# The header each fallback needs beyond the boundary header.
FALLBACK_HEADERS = {"cass::internal_error_future()": "session/future.hpp"}
# Functions whose family answers a failure with something other than the type's default.
FUNCTION_FALLBACKS = {
    "cass_error_desc": '""',
    "cass_consistency_string": '""',
    "cass_write_type_string": '""',
    "cass_log_level_string": '""',
    "cass_authenticator_hostname": '""',
    "cass_authenticator_class_name": '""',
}


def exported_functions(root):
    functions = {}
    for header in HEADERS:
        text = re.sub(r"/\*.*?\*/", "", open(os.path.join(root, header)).read(), flags=re.S)
        for ret, name, _ in DECLARATION.findall(text):
            functions[name] = " ".join(ret.split()).replace(" *", "*")
    return functions


def fallback_for(name, return_type):
    if name in FUNCTION_FALLBACKS:
        return FUNCTION_FALLBACKS[name]
    if return_type in FALLBACKS:
        return FALLBACKS[return_type]
    if return_type.endswith("*"):
        return "nullptr"
    sys.exit(f"c_boundary.py: no fallback for the return type '{return_type}' of {name}; "
             "add one to FALLBACKS")


def skip_literal(text, i):
    """Index past the string, character literal or comment starting at i (i itself otherwise)."""
    if text.startswith("//", i):
        end = text.find("\n", i)
        return len(text) if end < 0 else end
    if text.startswith("/*", i):
        return text.index("*/", i + 2) + 2
    if text[i] in "\"'":
        quote, i = text[i], i + 1
        while text[i] != quote:
            i += 2 if text[i] == "\\" else 1
        return i + 1
    return i


def matching(text, i, open_ch, close_ch):
    """Index of the bracket closing the one at i."""
    depth = 0
    while i < len(text):
        j = skip_literal(text, i)
        if j != i:
            i = j
            continue
        if text[i] == open_ch:
            depth += 1
        elif text[i] == close_ch:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    raise ValueError("unbalanced brackets")


def definitions(text, functions):
    """(names, body open index, body close index, indentation) of each exported definition."""
    found = []
    name_pattern = re.compile(r"\b((?:cass|qor)_[\w#]*)\s*\(")
    for m in name_pattern.finditer(text):
        line_start = text.rfind("\n", 0, m.start()) + 1
        prefix = text[line_start:m.start()]
        pasted = "##" in m.group(1)
        if pasted:
            template = re.compile(re.sub(r"##\w+?(##|$)", r"\\w+", m.group(1)) + "$")
            names = [n for n in functions if template.match(n)]
        else:
            # A definition's name starts its line after the return type; calls are indented.
            if m.group(1) not in functions or prefix[:1].isspace() or prefix.startswith("#"):
                continue
            if "=" in prefix or "return" in prefix:
                continue
            names = [m.group(1)]
        if not names:
            continue
        close = matching(text, m.end() - 1, "(", ")")
        after = re.match(r"(\s|\\\n)*", text[close + 1:]).end() + close + 1
        if after >= len(text) or text[after] != "{":
            continue
        indentation = re.match(r"[ \t]*", prefix).group(0)
        found.append((names, after, matching(text, after, "{", "}"), indentation))
    return found


def line_bounds(text, i):
    start = text.rfind("\n", 0, i) + 1
    end = text.find("\n", i)
    return start, len(text) if end < 0 else end


def wrapped_fallback(text, open_i, close_i):
    """The fallback text when the body is wrapped, else None."""
    body = text[open_i + 1:close_i].replace("\\\n", "\n")
    lines = [line.strip() for line in body.split("\n") if line.strip()]
    if len(lines) < 2 or lines[0] != "QOR_C_BEGIN":
        return None
    m = re.fullmatch(r"QOR_C_END\((.*)\)", lines[-1])
    return m.group(1) if m else None


def macro_line(content, width):
    """content padded with a continuation backslash at column width (or one space after)."""
    return content.ljust(width - 1) + "\\" if len(content) < width - 1 else content + " \\"


def wrap(text, open_i, close_i, fallback, head_indent):
    """text with the pair inserted into the body between open_i and close_i."""
    open_start, open_end = line_bounds(text, open_i)
    close_start, close_end = line_bounds(text, close_i)
    in_macro = text[open_start:open_end].rstrip().endswith("\\")
    inner = text[open_i + 1:close_i]
    # The pair goes at the indentation of the body's statements.
    body_lines = [line for line in inner.replace("\\\n", "\n").split("\n")[1:] if line.strip()]
    indent = re.match(r"[ \t]*", body_lines[0]).group(0) if body_lines else head_indent + "  "
    if in_macro:
        width = len(text[open_start:open_end].rstrip())
        begin = macro_line(indent + "QOR_C_BEGIN", width)
        end = macro_line(indent + f"QOR_C_END({fallback})", width)
        return text[:open_i + 1] + inner_macro(inner, begin, end) + text[close_i:]
    stripped = inner.strip()
    if "\n" not in inner:
        # A body on one line with its braces: spread it over lines.
        body_lines = f"{indent}{stripped}\n" if stripped else ""
        return (text[:open_i + 1] + f"\n{indent}QOR_C_BEGIN\n" + body_lines +
                f"{indent}QOR_C_END({fallback})\n{head_indent}" + text[close_i:])
    before_close = text[close_start:close_i]
    if before_close.strip():
        # Statements share the closing brace's line: end them there.
        return (text[:open_i + 1] + f"\n{indent}QOR_C_BEGIN" + text[open_i + 1:close_i].rstrip() +
                f"\n{indent}QOR_C_END({fallback})\n{head_indent}" + text[close_i:])
    return (text[:open_i + 1] + f"\n{indent}QOR_C_BEGIN" + text[open_i + 1:close_start] +
            f"{indent}QOR_C_END({fallback})\n" + text[close_start:])


def inner_macro(inner, begin, end):
    """The body of a macro-made function with the pair, its lines continued with backslashes."""
    # inner runs from after '{' (its rest of line holds the backslash) to the closing brace.
    first_newline = inner.index("\n")
    rest = inner[first_newline + 1:]
    closing_line_start = rest.rfind("\n") + 1
    statements, closing_prefix = rest[:closing_line_start], rest[closing_line_start:]
    return (inner[:first_newline + 1] + begin + "\n" + statements + end + "\n" + closing_prefix)


def add_include(text, header):
    """text including header, in sorted place among the quoted includes after the file's own."""
    line = f'#include "{header}"'
    if line in text:
        return text
    lines = text.split("\n")
    groups, current = [], []
    for i, text_line in enumerate(lines):
        if text_line.startswith('#include "'):
            current.append(i)
        elif current:
            groups.append(current)
            current = []
    if current:
        groups.append(current)
    if not groups:
        first = next(i for i, text_line in enumerate(lines) if text_line.startswith("#include"))
        lines[first:first] = [line, ""]
    elif len(groups[0]) == 1 and len(groups) == 1:
        lines[groups[0][0] + 1:groups[0][0] + 1] = ["", line]
    else:
        group = groups[1] if len(groups[0]) == 1 else groups[0]
        place = next((i for i in group if lines[i] > line), group[-1] + 1)
        lines.insert(place, line)
    return "\n".join(lines)


def source_files(root):
    for source_dir in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, source_dir)):
            for name in sorted(files):
                if name.endswith(".cpp"):
                    yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="report, change nothing")
    parser.add_argument("--root", default=".", help="checkout root (default: .)")
    args = parser.parse_args()
    functions = exported_functions(args.root)
    problems, defined = [], set()
    for path in source_files(args.root):
        text = original = open(path).read()
        headers = set()
        # Last definition first, so that earlier indices stay valid while inserting.
        for names, open_i, close_i, indentation in reversed(definitions(text, functions)):
            defined.update(names)
            fallbacks = {fallback_for(n, functions[n]) for n in names}
            if len(fallbacks) != 1:
                sys.exit(f"c_boundary.py: {path}: {names[0]} makes functions of several types")
            fallback = fallbacks.pop()
            present = wrapped_fallback(text, open_i, close_i)
            line = text.count("\n", 0, open_i) + 1
            where = f"{os.path.relpath(path, args.root)}:{line}: {names[0]}"
            if present is not None:
                if present != fallback:
                    problems.append(f"{where}: returns {present} where its family gives {fallback}")
                continue
            if args.check:
                problems.append(f"{where}: no QOR_C_BEGIN ... QOR_C_END({fallback}) around the body")
                continue
            text = wrap(text, open_i, close_i, fallback, indentation)
            headers.add(BOUNDARY_HEADER)
            headers.add(FALLBACK_HEADERS.get(fallback, BOUNDARY_HEADER))
        for header in sorted(headers):
            text = add_include(text, header)
        if text != original:
            open(path, "w").write(text)
    problems += [f"{n}: declared but no definition found" for n in sorted(set(functions) - defined)]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
