"""Every path that tests/README.md names exists: from the source root, or
from tests/ where the README speaks of the tests' own folders.

    readme_paths_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1])
PATH = re.compile(r"`([A-Za-z0-9_./-]+/[A-Za-z0-9_./-]*)`")

text = (ROOT / "tests" / "README.md").read_text(encoding="utf-8")
named = sorted(set(PATH.findall(text)))
missing = [p for p in named if not (ROOT / p).exists() and not (ROOT / "tests" / p).exists()]
print("\n".join(f"tests/README.md names {p}, which does not exist" for p in missing) or f"{len(named)} paths, all there")
sys.exit(1 if missing or not named else 0)
