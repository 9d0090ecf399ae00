"""Cuts the colour emoji font down to the emoji the game shows, for the page's download.

    subset_emoji.py FONT OUT SOURCE_DIR...

Every character of the files under the given folders that the font draws is kept (with the
variation selector and the joiner that emoji sequences use); the full font is about 10 MB, the
game shows a few dozen.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {".json", ".txt", ".cpp", ".h"}
SEQUENCE_MARKS = {0x200D, 0xFE0F}


def used_codepoints(folders):
    used = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                used.update(ord(c) for c in path.read_text(encoding="utf-8", errors="ignore"))
    return used


def main():
    font_path, out_path, *folders = sys.argv[1:]
    drawn = TTFont(font_path).getBestCmap()
    keep = sorted((used_codepoints(folders) & drawn.keys()) | (SEQUENCE_MARKS & drawn.keys()))
    options = subset.Options()
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    font = TTFont(font_path)
    subsetter.populate(unicodes=keep)
    subsetter.subset(font)
    font.save(out_path)
    print("subset_emoji: %d emoji kept in %s" % (len(keep), out_path))


if __name__ == "__main__":
    main()
