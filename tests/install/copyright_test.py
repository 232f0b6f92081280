"""The package's copyright file read as Debian's machine-readable format by python3-debian: it
parses strictly, every licence it names has its text, the program's own licence is word for word
the LICENSE at the root, every Files pattern names files that exist, and the artwork drawn from
the fonts falls under the fonts' licence while the program's code does not.
    copyright_test.py SOURCE_DIR
"""
import fnmatch
import os
import subprocess
import sys

from debian.copyright import Copyright

src = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message)


def words(text):
    return " ".join(text.split())


with open(os.path.join(src, "assets/install/copyright"), encoding="utf-8") as f:
    copyright = Copyright(f, strict=True)

licences = {p.license.synopsis: p.license.text for p in copyright.all_license_paragraphs()}
for paragraph in copyright.all_files_paragraphs():
    name = paragraph.license.synopsis
    if not paragraph.license.text and not licences.get(name):
        fail(f"{' '.join(paragraph.files)}: no text for the licence {name}")
    if not paragraph.copyright:
        fail(f"{' '.join(paragraph.files)}: no Copyright field")

with open(os.path.join(src, "LICENSE"), encoding="utf-8") as f:
    license_file = f.read()
expat = licences.get("Expat", "")
if not expat or words(expat) not in words(license_file.replace("\n\n", "\n")):
    fail("the Expat licence text differs from LICENSE")
if "MIT License" not in license_file:
    fail("LICENSE does not say it is the MIT licence")

# The patterns against the files git knows, so a renamed file cannot leave a stale pattern.
tracked = subprocess.run(["git", "-C", src, "ls-files"], capture_output=True, text=True,
                         check=False).stdout.split()
if tracked:
    for paragraph in copyright.all_files_paragraphs():
        for pattern in paragraph.files:
            if not fnmatch.filter(tracked, pattern):
                fail(f"the pattern {pattern} names no file")

expected = [
    ("cli/main.cpp", "Expat"),
    ("ui/main_window.cpp", "Expat"),
    ("tools/make_artwork.py", "Expat"),
    ("assets/gifs/wkl.gif", "OFL-1.1"),
    ("assets/glyph_art.inc", "OFL-1.1"),
    ("assets/screen_art.cpp", "OFL-1.1"),
    ("assets/piece_outlines.inc", "OFL-1.1"),
    ("assets/icon_art.cpp", "OFL-1.1"),
    ("assets/icons/veziroza-48.png", "OFL-1.1"),
    ("assets/icons/veziroza.svg", "OFL-1.1"),
]
for path, name in expected:
    paragraph = copyright.find_files_paragraph(path)
    got = paragraph.license.synopsis if paragraph else None
    if got != name:
        fail(f"{path} is under {got}, expected {name}")

# The fonts' licence as the credits of the artwork give it.
with open(os.path.join(src, "assets/CREDITS.txt"), encoding="utf-8") as f:
    credits = f.read()
ofl = licences.get("OFL-1.1", "")
if words(credits[credits.index("PREAMBLE"):]) not in words(ofl.replace("\n.\n", "\n")):
    fail("the OFL-1.1 text differs from assets/CREDITS.txt")

if not failures:
    print("copyright: all checks passed")
sys.exit(1 if failures else 0)
