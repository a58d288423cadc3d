"""Every quoted include names its header by the path from the source root.

A header found only beside the including file, or through a path of its
own, would slip past the include farms that keep the layers apart.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1])
FOLDERS = ["app", "geo", "towndb", "forms", "map", "devices", "platform", "tools", "tests", "bench", "fuzz"]
# Headers the build writes, by the path it writes them under.
GENERATED = {"queries/build_info.h": "queries/build_info.h.in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

wrong = []
for folder in FOLDERS:
    for path in sorted((ROOT / folder).rglob("*")):
        if path.suffix not in {".cpp", ".h", ".in"}:
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if name in GENERATED and (ROOT / GENERATED[name]).is_file():
                continue
            if not (ROOT / name).is_file():
                wrong.append(f"{path.relative_to(ROOT)}: \"{name}\" is no path from the source root")
print("\n".join(wrong) or "every include is a path from the source root")
sys.exit(1 if wrong else 0)
