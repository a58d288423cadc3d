"""The pictures of docs/: each one made by tools/make-pictures.sh and shown
by a page, each picture a page shows there, and those of the headless front
end and tools/pictures made again from the build byte for byte the same.

    pictures_test.py SOURCE_DIR BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1))
BUILD = os.path.abspath(sys.argv.pop(1))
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


class DocsPictures(unittest.TestCase):
    def test_every_picture_in_docs_is_shown_by_a_page(self):
        shown = shown_pictures()
        self.assertEqual([p for p in pictures_in_docs() if p not in shown], [])

    def test_every_picture_in_docs_is_made_by_the_script(self):
        made = set(made_by_script())
        self.assertEqual([p for p in pictures_in_docs() if p not in made], [])

    def test_everything_the_script_makes_is_there(self):
        self.assertEqual([p for p in made_by_script() if not os.path.isfile(os.path.join(ROOT, p))], [])

    def test_every_picture_shown_exists(self):
        for picture, shown_by in sorted(shown_pictures().items()):
            with self.subTest(picture=picture, pages=shown_by):
                self.assertTrue(os.path.isfile(os.path.join(ROOT, picture)), "no such file")

    def test_the_headless_pictures_are_those_the_build_makes(self):
        with tempfile.TemporaryDirectory() as out:
            made = subprocess.run(["bash", os.path.join(ROOT, "tools", "make-pictures.sh"), "--headless", BUILD, out],
                                  capture_output=True, text=True)
            self.assertEqual(made.returncode, 0, made.stderr)
            written = [os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs]
            self.assertGreater(len(written), 10)
            for picture in sorted(written):
                with self.subTest(picture=picture):
                    with open(os.path.join(out, picture), "rb") as new, open(os.path.join(ROOT, picture), "rb") as old:
                        self.assertTrue(new.read() == old.read(),
                                        "differs from what the build makes: tools/make-pictures.sh makes it again")


if __name__ == "__main__":
    unittest.main()
