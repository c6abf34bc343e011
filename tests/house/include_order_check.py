#!/usr/bin/env python3
"""The source tree reads top-down: a folder includes only its own floor or
the floors below it, and no two source modules include each other.

Floors, top to bottom: met; map, compare and deck; driver and summary; report;
links, input, stats and dispersion; core; format and tables. The report prints
what the rooms below it computed, so none of them may include it. A module is
a header with its source file."""
import pathlib
import re
import sys

FLOORS = {
    "met": 6,
    "map": 5, "deck": 5, "compare": 5,
    "driver": 4, "summary": 4,
    "report": 3,
    "links": 2, "input": 2, "stats": 2, "dispersion": 2,
    "core": 1,
    "format": 0, "tables": 0,
}
# Libraries outside the tree whose headers are included with quotes, as
# their own sources do (Highway's foreach_target takes the including file
# by a quoted path).
LIBRARIES = {"hwy"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(src: pathlib.Path) -> int:
    faults = []
    graph = {}  # module "folder/name" -> modules it includes
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc"):
            continue
        rel = path.relative_to(src)
        folder = rel.parts[0]
        if folder not in FLOORS:
            faults.append(f"{rel}: folder {folder}/ has no floor in the include order")
            continue
        module = str(rel.with_suffix(""))
        edges = graph.setdefault(module, set())
        for target in INCLUDE.findall(path.read_text()):
            target_folder = target.split("/")[0]
            if target_folder in LIBRARIES:
                continue
            if target_folder not in FLOORS:
                faults.append(f"{rel}: includes {target}, which is not under src/")
                continue
            if FLOORS[target_folder] > FLOORS[folder]:
                faults.append(f"{rel}: includes {target}, a floor above {folder}/")
            target_module = target[: -len(".h")] if target.endswith(".h") else target
            if target_module != module:
                edges.add(target_module)

    # Modules that include each other, directly or round a longer loop.
    state = {}
    stack = []

    def visit(module):
        state[module] = "open"
        stack.append(module)
        for target in sorted(graph.get(module, ())):
            if state.get(target) == "open":
                loop = stack[stack.index(target):] + [target]
                faults.append("include loop: " + " -> ".join(loop))
            elif target not in state:
                visit(target)
        stack.pop()
        state[module] = "done"

    for module in sorted(graph):
        if module not in state:
            visit(module)

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include order fault(s)")
        return 1
    print(f"include order: {len(graph)} modules, no upward include, no loop")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
