"""The includes of the source tree.

Every quoted include names its header by the path from the source root: a
header found only beside the including file, or through a path of its own,
would slip past the include farms that keep the layers apart.

And the floors of the program, drawn from the includes, read top-down as
the layer table of README.md does: every folder of the program's sources is
a floor of the table, and every quoted include of a source of the program
points to its own floor or to a floor below it that the floor's row says it
uses (platform/ and text/, the ground, may be used by any floor but those
that use nothing).

    include_paths_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1])
SOURCES = {".cpp", ".h", ".in"}
# Folders that hold no sources of their own or only what the build writes.
NOT_SOURCES = {"build", "data", "docs", "packaging", "cmake"}
# Headers the build writes, by the path it writes them under.
GENERATED = {"queries/build_info.h": "queries/build_info.h.in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TABLE_ROW = re.compile(r"^\| `([a-z_/]+)/`[^|]*\|[^|]*\| ([^|]*) \|$")
GROUND = {"platform", "text"}
# The rows of the table from here on are no floors of the program.
FIRST_NOT_A_FLOOR = "tools"


def source_files():
    for top in sorted(p for p in ROOT.iterdir() if p.is_dir() and not p.name.startswith(".")):
        if top.name in NOT_SOURCES or top.name.startswith("build"):
            continue
        for path in sorted(top.rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                yield path


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))


def floors_of_readme():
    """The program's floors, top first, as folder paths, and what each row
    says it uses."""
    text = (ROOT / "README.md").read_text(encoding="utf-8")
    start = text.index("Read top-down")
    floors, uses = [], []
    for line in text[start:].splitlines():
        match = TABLE_ROW.match(line)
        if match is None:
            if floors and not line.startswith("|"):
                break
            continue
        if match.group(1) == FIRST_NOT_A_FLOOR:
            break
        floors.append(match.group(1))
        uses.append(match.group(2))
    return floors, uses


def used_floors(index, words, floors, wrong):
    """The floors a row's "uses" names: folders, or their last part."""
    used = set()
    for word in (w.strip() for w in words.split(",")):
        if word == "everything below":
            used.update(range(index + 1, len(floors)))
        elif word in {"nothing", "the operating system"}:
            pass
        else:
            named = [i for i, f in enumerate(floors) if f == word or f.split("/")[-1] == word]
            if len(named) != 1:
                wrong.append(f"README.md: the row of {floors[index]}/ uses '{word}', which names no one floor")
            used.update(named)
    if words.strip() != "nothing":
        used.update(i for i, f in enumerate(floors) if f in GROUND and i > index)
    return used


def floor_of(path, floors):
    """The index of the deepest floor holding the path, or None."""
    best = None
    for index, folder in enumerate(floors):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(floors[best]):
                best = index
    return best


def main():
    wrong = []
    for path in source_files():
        for name in includes(path):
            if name in GENERATED and (ROOT / GENERATED[name]).is_file():
                continue
            if not (ROOT / name).is_file():
                wrong.append(f"{path.relative_to(ROOT)}: \"{name}\" is no path from the source root")

    floors, uses = floors_of_readme()
    if len(floors) < 10:
        wrong.append(f"README.md: the layer table names only {floors}")
    allowed = [used_floors(i, words, floors, wrong) for i, words in enumerate(uses)]
    for path in source_files():
        relative = path.relative_to(ROOT).as_posix()
        if relative.split("/")[0] in {FIRST_NOT_A_FLOOR, "tests", "fuzz", "bench"}:
            continue
        own = floor_of(relative, floors)
        if own is None:
            wrong.append(f"{relative}: its folder is no floor of README.md's layer table")
            continue
        for name in includes(path):
            other = floor_of(name, floors)
            if other is None or other == own:
                continue
            if other < own:
                wrong.append(f"{relative} ({floors[own]}/) includes \"{name}\" of the floor above it, {floors[other]}/")
            elif other not in allowed[own]:
                wrong.append(f"{relative} ({floors[own]}/) includes \"{name}\": README.md says {floors[own]}/ uses "
                             f"{uses[own]}, not {floors[other]}/")
    print("\n".join(wrong) or f"every include is a path from the source root, and the {len(floors)} floors read top-down")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
