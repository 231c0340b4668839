#!/usr/bin/env python3
"""Checks that sources include downwards only.

Folders of src/ are ordered engine < core < data < script < ui < update < net
< platform < level < tools < app. A header may include its own folder and those
below it. A source file may also include upwards, but only where the list under
"Upward calls" in docs/architecture.md names that file and that include.
"""
import pathlib
import re
import sys

ORDER = ["engine", "core", "data", "script", "ui", "update", "net", "platform", "level", "tools", "app"]
ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ALLOWED = re.compile(r"`(src/[^`]+\.cpp)`\s+includes\s+`([^`]+)`")


def allowed_upward():
    doc = ROOT / "docs" / "architecture.md"
    if not doc.exists():
        return set()
    return set(ALLOWED.findall(doc.read_text(encoding="utf-8")))


def main():
    allowed = allowed_upward()
    faults = []
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(ROOT).as_posix()
        own = ORDER.index(rel.split("/")[1])
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            top = target.split("/")[0]
            if top not in ORDER or ORDER.index(top) <= own:
                continue
            if path.suffix == ".cpp" and ORDER[own] != "engine" and (rel, target) in allowed:
                continue
            faults.append(f"{rel}:{number}: includes {target} from a higher layer")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
