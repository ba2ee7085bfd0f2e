#!/usr/bin/env python3
"""Rewrites the case table of tests/driver/c_interface_null_test.cpp from the public headers.

Every function that cass.h and qor.h declare gets one case that calls it with null pointers and
zero values (install.exported_symbols fails when an exported function has no case). Run from the
checkout root after adding functions to a header:

    python3 tools/dev/c_interface_null_cases.py
"""
import re

# cass.h, its parts (in the order cass.h includes them) and qor.h.
HEADERS = ["driver/include/cass.h"] + [
    "driver/include/cass/" + part
    for part in ["values.h", "results.h", "cluster.h", "requests.h", "schema.h"]
] + ["driver/include/qor.h"]
TEST = "tests/driver/c_interface_null_test.cpp"
BEGIN = "  // BEGIN generated cases\n"
END = "  // END generated cases\n"
# Process-wide log settings: calling them here would change what every later test logs.
SKIP = {"cass_log_set_level", "cass_log_set_callback", "cass_log_cleanup", "cass_log_set_queue_size"}
DECLARATION = re.compile(r"CASS_EXPORT\s+([^;]*?)\b((?:cass|qor)_\w+)\s*\(([^;]*?)\)\s*;", re.S)


def split_parameters(params):
    depth, current, parts = 0, "", []
    for ch in params:
        depth += ch == "("
        depth -= ch == ")"
        if ch == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += ch
    parts.append(current)
    return [p.strip() for p in parts]


def cases():
    lines = []
    for header in HEADERS:
        text = re.sub(r"/\*.*?\*/", "", open(header).read(), flags=re.S)
        for ret, name, params in DECLARATION.findall(text):
            if name in SKIP:
                continue
            params = " ".join(params.split())
            args = []
            if params and params != "void":
                args = ["nullptr" if ("*" in p or "(" in p) else "{}" for p in split_parameters(params)]
            macro = "QOR_NULL_CASE_VOID" if " ".join(ret.split()) == "void" else "QOR_NULL_CASE"
            lines.append(f"    {macro}({name}, {name}({', '.join(args)})),\n")
    return lines


def main():
    text = open(TEST).read()
    start, end = text.index(BEGIN) + len(BEGIN), text.index(END)
    open(TEST, "w").write(text[:start] + "".join(cases()) + text[end:])


if __name__ == "__main__":
    main()
