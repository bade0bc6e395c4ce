#!/usr/bin/env python3
"""download_files.py - lays out the simmer's download in a folder, in the
layout of the simulator's own folders; CPack zips that folder as it stands.

    download_files.py OUT_DIR VERSION SOURCE_DIR --gauge FILE.gau ...
                      --panel NAME=FOLDER ...

OUT_DIR is emptied and filled with: Gauges/<module>.gau (the files given, as
they are), kvx.dat for the simulator's main folder, Aircraft/FOLDER/panel/
for each panels/NAME folder (its panel.cfg and the background bitmaps that
it names), readme.txt made from packaging/readme.txt.in, and checksums.txt,
the SHA-256 of every other file. The text files are written with CRLF line
ends, as Notepad shows them; readme.txt in Windows-1252.
"""
import argparse
import hashlib
import os
import re
import shutil
import struct
import sys

TEXT_ENCODING = "cp1252"  # the simulator's and Notepad's code page
CRLF = "\r\n"
CHECKSUMS = "checksums.txt"
README = "readme.txt"
BITMAP_INFO_HEADER_BYTES = 40
PANEL_BITMAP_DEPTHS = (8, 24)  # what the simulator reads as a panel background
BI_RGB = 0

# [WindowNN] sections name their background in file= (and file_1024= for
# the high-resolution one).
BACKGROUND_LINE = re.compile(r"^\s*file(?:_\d+)?\s*=\s*([^\s;]+)", re.I)
SECTION_LINE = re.compile(r"^\s*\[([^\]]+)\]")
GAUGE_LINE = re.compile(r"^\s*gauge\d+\s*=", re.I)


def text_lines(path, encoding="ascii"):
    with open(path, encoding=encoding) as f:
        return f.read().splitlines()


def write_text(path, lines, encoding="ascii"):
    with open(path, "wb") as f:
        f.write("".join(line + CRLF for line in lines).encode(encoding))


def backgrounds(lines):
    """The bitmaps that a panel.cfg's windows name, in the order it names them."""
    names, section = [], ""
    for line in lines:
        m = SECTION_LINE.match(line)
        if m:
            section = m.group(1).lower()
            continue
        m = BACKGROUND_LINE.match(line)
        if m and section.startswith("window") and m.group(1) not in names:
            names.append(m.group(1))
    return names


def check_background(path):
    """Fails unless the file is a DIB the simulator reads as a panel background."""
    with open(path, "rb") as f:
        head = f.read(14 + BITMAP_INFO_HEADER_BYTES)
    if len(head) < 14 + BITMAP_INFO_HEADER_BYTES or head[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    header_bytes, _, _, _, depth, compression = struct.unpack_from("<IiiHHI", head, 14)
    if header_bytes != BITMAP_INFO_HEADER_BYTES or depth not in PANEL_BITMAP_DEPTHS or compression != BI_RGB:
        sys.exit(f"{path}: a {header_bytes}-byte header, {depth} bits, compression {compression}: "
                 f"the panel background must be an uncompressed 8- or 24-bit DIB")


def copy_panel(source, target):
    """A panel folder: panel.cfg with CRLF line ends and the bitmaps it names."""
    os.makedirs(target)
    lines = text_lines(os.path.join(source, "panel.cfg"))
    write_text(os.path.join(target, "panel.cfg"), lines)
    for name in backgrounds(lines):
        check_background(os.path.join(source, name))
        shutil.copyfile(os.path.join(source, name), os.path.join(target, name))
    return lines


def readme(template, version, license_text, folders, panel_lines):
    """readme.txt's lines: the template with its @...@ fields filled in."""
    out = []
    for line in text_lines(template, "utf-8"):
        m = re.fullmatch(r"@GAUGES:(\w+)@", line)
        if m:
            out += ["    " + g.strip() for g in panel_lines[m.group(1)] if GAUGE_LINE.match(g)]
        elif line == "@LICENSE@":
            out += license_text
        else:
            line = line.replace("@VERSION@", version)
            out.append(re.sub(r"@FOLDER:(\w+)@", lambda f: folders[f.group(1)], line))
    return out


def checksum_lines(root):
    lines = []
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if relative == CHECKSUMS:
                continue
            with open(path, "rb") as f:
                lines.append(f"{hashlib.sha256(f.read()).hexdigest()}  {relative}")
    return sorted(lines, key=lambda line: line.split("  ", 1)[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("version")
    parser.add_argument("source")
    parser.add_argument("--gauge", action="append", default=[])
    parser.add_argument("--panel", action="append", default=[])
    a = parser.parse_args()

    if os.path.isdir(a.out):
        shutil.rmtree(a.out)
    os.makedirs(os.path.join(a.out, "Gauges"))
    for gauge in a.gauge:
        shutil.copyfile(gauge, os.path.join(a.out, "Gauges", os.path.basename(gauge)))
    write_text(os.path.join(a.out, "kvx.dat"), text_lines(os.path.join(a.source, "panels", "demo", "kvx.dat")))

    folders, panel_lines = {}, {}
    for panel in a.panel:
        name, _, folder = panel.partition("=")
        folders[name] = folder
        panel_lines[name] = copy_panel(os.path.join(a.source, "panels", name),
                                       os.path.join(a.out, "Aircraft", folder, "panel"))

    packaging = os.path.join(a.source, "packaging")
    license_text = text_lines(os.path.join(packaging, "license.txt"), "utf-8")
    write_text(os.path.join(a.out, README),
               readme(os.path.join(packaging, "readme.txt.in"), a.version, license_text, folders, panel_lines),
               TEXT_ENCODING)
    write_text(os.path.join(a.out, CHECKSUMS), checksum_lines(a.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
