#!/usr/bin/env python3
"""Checks the driver's layering over the #include lines of driver/src.

Each top-level folder of driver/src sits on a layer; a file may include headers of its own
folder (subfolders included) and of folders on lower layers. Folders on one layer may use each
other as long as no two of them include each other, directly or through a ring. Driver headers
are written with their folder, from driver/src, so a bare "buffer.hpp" is refused as well.

Usage: check_layers.py [driver/src]   (exits 1 and lists every offending line)
"""
import os
import re
import sys

LAYERS = {
    "core": 0,
    "values": 1,
    "protocol": 2,
    "transport": 3,
    "routing": 4,
    "policies": 4,
    "schema": 4,
    "config": 5,
    "control": 6,
    "session": 7,
}

# Known upward includes still being taken apart; each entry is "file -> header".
ALLOWED = {
    "protocol/request.hpp -> policies/retry_policy.hpp",
    "protocol/requests/auth_requests.cpp -> transport/request_callback.hpp",
    "protocol/requests/auth_requests.hpp -> transport/auth.hpp",
    "protocol/requests/batch_request.cpp -> transport/request_callback.hpp",
    "protocol/requests/execute_request.cpp -> transport/request_callback.hpp",
    "protocol/requests/prepare_request.cpp -> transport/request_callback.hpp",
    "protocol/requests/query_request.cpp -> transport/request_callback.hpp",
    "protocol/requests/statement.cpp -> transport/request_callback.hpp",
    "transport/connection.cpp -> config/config.hpp",
    "transport/pool.cpp -> config/config.hpp",
    "transport/request_callback.cpp -> config/config.hpp",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def top_folder(rel):
    return rel.split("/", 1)[0] if "/" in rel else ""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "driver", "src")
    root = os.path.normpath(root)
    problems = []
    edges = {}
    headers = set()
    sources = []
    for dirpath, _, names in os.walk(root):
        for name in names:
            rel = os.path.relpath(os.path.join(dirpath, name), root)
            headers.add(rel)
            if name.endswith((".cpp", ".hpp")):
                sources.append(rel)
    basenames = {os.path.basename(h) for h in headers}
    for rel in sorted(sources):
        folder = top_folder(rel)
        if folder not in LAYERS:
            problems.append(f"{rel}: folder '{folder or '.'}' has no layer")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = m.group(1)
                where = f"{rel}:{number}: {inc}"
                if inc not in headers:
                    if os.path.basename(inc) in basenames:
                        problems.append(f"{where}: write the header with its folder")
                    continue
                target = top_folder(inc)
                if target == folder:
                    continue
                if f"{rel} -> {inc}" in ALLOWED:
                    continue
                if LAYERS[target] > LAYERS[folder]:
                    problems.append(f"{where}: {folder} (layer {LAYERS[folder]}) includes "
                                    f"{target} (layer {LAYERS[target]})")
                elif LAYERS[target] == LAYERS[folder]:
                    edges.setdefault(folder, set()).add(target)
    # Folders of one layer must not form a ring.
    def ring_from(start):
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in edges.get(node, ()):
                if nxt == start:
                    return path + [start]
                if nxt not in path:
                    stack.append((nxt, path + [nxt]))
        return None
    seen = set()
    for folder in sorted(edges):
        ring = ring_from(folder)
        if ring and frozenset(ring) not in seen:
            seen.add(frozenset(ring))
            problems.append("folders include each other: " + " -> ".join(ring))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print(f"layers fine: {len(sources)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
