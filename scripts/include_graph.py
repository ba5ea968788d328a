#!/usr/bin/env python3
"""Prints which source folders include which, and fails when the folders form a cycle.

A folder is a subsystem or engine family (model/scene, app/engine, app/render/effects, ...); an arrow
A -> B means some file in A includes a header in B. Tests, benchmarks and fuzz targets are left out:
they sit above everything they test. Usage: scripts/include_graph.py [--quiet]
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ("model", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folders():
    for top in SOURCES:
        for here, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".h", ".cpp", ".inc")):
                    yield os.path.relpath(here, ROOT), os.path.join(here, name)


def graph():
    edges = defaultdict(set)
    for folder, path in folders():
        edges.setdefault(folder, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            for target in INCLUDE.findall(f.read()):
                if target.startswith(SOURCES):
                    other = os.path.dirname(target)
                    if other != folder:
                        edges[folder].add(other)
    return edges


def cycle(edges):
    """Returns one cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    edges = graph()
    if "--quiet" not in sys.argv:
        for folder in sorted(edges):
            print(f"{folder} -> {', '.join(sorted(edges[folder])) or '(nothing)'}")
    found = cycle(edges)
    if found:
        print("include cycle between folders: " + " -> ".join(found), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
