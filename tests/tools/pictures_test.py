"""The pictures of docs/: each one made by tools/make-pictures.sh and shown
by a page, and each picture a page shows there and installed with it.

    pictures_test.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
DOCS = os.path.join(ROOT, "docs")
IMAGE_LINK = re.compile(r"!\[[^\]]*\]\(([^)\s]+)\)")


def pages():
    """README.md and the pages of docs/, installed beside it."""
    found = [os.path.join(ROOT, "README.md")]
    found += sorted(os.path.join(DOCS, name) for name in os.listdir(DOCS) if name.endswith(".md"))
    return found


def shown_pictures():
    """Every picture a page shows, as a path from the source root, with the pages showing it."""
    shown = {}
    for page in pages():
        with open(page, encoding="utf-8") as text:
            for target in IMAGE_LINK.findall(text.read()):
                if "://" in target:
                    continue
                path = os.path.relpath(os.path.normpath(os.path.join(os.path.dirname(page), target)), ROOT)
                shown.setdefault(path, []).append(os.path.relpath(page, ROOT))
    return shown


def pictures_in_docs():
    return sorted("docs/" + name for name in os.listdir(DOCS) if name.endswith(".png"))


def made_by_script():
    listing = subprocess.run(["bash", os.path.join(ROOT, "tools", "make-pictures.sh"), "--list"],
                             check=True, capture_output=True, text=True).stdout
    return listing.split()


def installed_docs():
    """The files of docs/ that packaging.cmake installs beside README.md."""
    with open(os.path.join(ROOT, "packaging", "packaging.cmake"), encoding="utf-8") as text:
        rules = text.read()
    loop = re.search(r"foreach\(file ([^)]*)\)\s*if\(EXISTS \$\{CMAKE_SOURCE_DIR\}/docs/", rules)
    if loop is None:
        raise AssertionError("packaging.cmake: no loop installing the files of docs/")
    return {"docs/" + name for name in loop.group(1).split()}


class DocsPictures(unittest.TestCase):
    def test_every_picture_in_docs_is_shown_by_a_page(self):
        shown = shown_pictures()
        self.assertEqual([p for p in pictures_in_docs() if p not in shown], [])

    def test_every_picture_in_docs_is_made_by_the_script(self):
        made = set(made_by_script())
        self.assertEqual([p for p in pictures_in_docs() if p not in made], [])

    def test_everything_the_script_makes_is_there(self):
        self.assertEqual([p for p in made_by_script() if not os.path.isfile(os.path.join(ROOT, p))], [])

    def test_every_picture_shown_exists_and_is_installed(self):
        installed = installed_docs()
        for picture, shown_by in sorted(shown_pictures().items()):
            with self.subTest(picture=picture, pages=shown_by):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, picture)), "no such file")
                if picture.startswith("docs/"):
                    self.assertTrue(picture in installed, "not installed by packaging/packaging.cmake")


if __name__ == "__main__":
    unittest.main()
