#!/usr/bin/env python3
"""Packs the two user guides into the archive the plug-in carries, byte for byte the same on
every run: fixed entry order, times and attributes, deflated."""
import sys
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)
FOLDER = "Documentation/"


def entry(name, is_folder):
    info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
    info.create_system = 3  # Unix, so the attributes below are read as permissions
    info.external_attr = ((0o40755 << 16) | 0x10) if is_folder else (0o100644 << 16)
    info.compress_type = zipfile.ZIP_STORED if is_folder else zipfile.ZIP_DEFLATED
    return info


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_archive.py <archive> <japanese.pdf> <english.pdf>")
    archive, japanese, english = sys.argv[1:]
    with zipfile.ZipFile(archive, "w") as zf:
        zf.writestr(entry(FOLDER, True), b"")
        for source, name in ((japanese, "LumeniteComp_User_Guide_Japanese_v1_7.pdf"),
                             (english, "LumeniteComp_User_Guide_v1_7.pdf")):
            with open(source, "rb") as f:
                zf.writestr(entry(FOLDER + name, False), f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
