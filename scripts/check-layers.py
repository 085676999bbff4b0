#!/usr/bin/env python3
"""Checks the include graph against the layers of docs/architecture.md.

Reads the "Layers" block of docs/architecture.md (one layer a line, lowest first; folders named
on one line sit side by side) and every #include "..." of the source tree, and prints one line
per include of a header from a layer above the including file's own, or from a folder beside it
in the same layer. The libraries below the windows build without Qt Widgets: a line too for
each of their includes of a Qt Widgets header, or of a header of another folder that brings
one in. Exits with 1 when there is any. tests/, tools/ and bench/ may include anything.

    scripts/check-layers.py [--root DIR] [--qt-include DIR]
"""

import argparse
import glob
import os
import re
import sys

# Folders whose sources may include any header.
UNLAYERED = ("tests", "tools", "bench")

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")

# Edges the architecture allows between folders that sit side by side, as docs/architecture.md
# names them: (including folder, included folder).
ALLOWED_EDGES = {
    ("moving", "goods"),  # "moving/ uses goods/ directly (the goods lookup RunFindGood)"
}

# The folders below the windows, which never include Qt Widgets.
WITHOUT_WIDGETS = (
    "platform/errors",
    "platform/sql",
    "platform/registry",
    "platform/dataset",
    "data",
    "db",
)

# What stands against the layers today and is being taken away: (including file, included
# header, or WIDGETS for every Qt Widgets header the file includes). Each is reported as known
# rather than as an offence; an entry whose file no longer has the include is reported as one to
# remove. Empty it, do not add to it.
WIDGETS = "Qt Widgets"
KNOWN_OFFENDERS = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")


def read_layers(doc_path):
    """The layers as a list of lists of folder names ("platform/sql", "db", "platform/*")."""
    with open(doc_path, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^## Layers\s*$.*?^```[^\n]*\n(.*?)^```", text, re.S | re.M)
    if not match:
        raise SystemExit(f"check-layers: no Layers block in {doc_path}")
    layers = []
    for line in match.group(1).splitlines():
        folders = []
        for word in line.split():
            if "/" not in word:
                break
            folder = word.rstrip("/")
            folders.append(folder[: -len("/...")] + "/*" if folder.endswith("/...") else folder)
        if folders:
            layers.append(folders)
    if not layers:
        raise SystemExit(f"check-layers: the Layers block of {doc_path} names no folder")
    return layers


class Layering:
    def __init__(self, layers):
        self.rank = {}
        for index, folders in enumerate(layers):
            for folder in folders:
                self.rank[folder] = index

    def folder_of(self, path):
        """The layer folder a file belongs to (the longest folder named), or None."""
        parts = path.split("/")[:-1]
        for n in range(len(parts), 0, -1):
            candidate = "/".join(parts[:n])
            if candidate in self.rank:
                return candidate
            wildcard = "/".join(parts[: n - 1] + ["*"])
            if n > 1 and wildcard in self.rank:
                return wildcard
        return None


def sources(root):
    for top in sorted(os.listdir(root)):
        base = os.path.join(root, top)
        if top.startswith(".") or top.startswith("build") or not os.path.isdir(base):
            continue
        if top in UNLAYERED:
            continue
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, source, header):
    """The header's path from the root, as the compiler finds it: from the source root (every
    library's include folder) first, then beside the including file; None when it is neither
    (generated files)."""
    if os.path.isfile(os.path.join(root, header)):
        return os.path.normpath(header).replace(os.sep, "/")
    beside = os.path.normpath(os.path.join(os.path.dirname(source), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return None


def widgets_headers(qt_include):
    """The names a Qt Widgets header is included by ("QDialog", "QtWidgets/QDialog",
    "qdialog.h", "QtWidgets"), or None when Qt's headers are not found."""
    folders = [qt_include] if qt_include else sorted(
        glob.glob("/usr/include/*/qt6") + glob.glob("/usr/include/qt6"))
    for folder in folders:
        widgets = os.path.join(folder, "QtWidgets")
        if os.path.isdir(widgets):
            names = {"QtWidgets"}
            for name in os.listdir(widgets):
                names.add(name)
                names.add("QtWidgets/" + name)
            return names
    return None


def in_folder(path, folders):
    return any(path == f or path.startswith(f + "/") for f in folders)


class Includes:
    """The includes of the project's files, read once, and which headers bring Qt Widgets in."""

    def __init__(self, root, widgets):
        self.root = root
        self.widgets = widgets or set()
        self.cache = {}
        self.pulls = {}

    def of(self, path):
        """(line number, project header or None, system header or None) of every include."""
        if path not in self.cache:
            found = []
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match:
                        found.append((number, resolve(self.root, path, match.group(1)), None))
                        continue
                    match = SYSTEM_INCLUDE.match(line)
                    if match:
                        found.append((number, None, match.group(1)))
            self.cache[path] = found
        return self.cache[path]

    def widgets_through(self, header, seen=None):
        """The Qt Widgets header a project header brings in, directly or through others."""
        if header in self.pulls:
            return self.pulls[header]
        seen = seen or set()
        seen.add(header)
        result = None
        for _, project, system in self.of(header):
            if system in self.widgets:
                result = f"<{system}>"
            elif project and project not in seen:
                through = self.widgets_through(project, seen)
                if through:
                    result = f"{project} -> {through}" if "->" not in through else through
            if result:
                break
        self.pulls[header] = result
        return result


def describe(folder):
    return "platform/..." if folder == "platform/*" else folder + "/"


def check(root, layering, includes):
    offences = []
    known = set()
    unplaced = set()

    def offend(source, header, text):
        if (source, header) in KNOWN_OFFENDERS:
            known.add((source, header))
        else:
            offences.append(text)

    for source in sources(root):
        own = layering.folder_of(source)
        if own is None:
            unplaced.add(source.split("/")[0])
            continue
        plain = in_folder(source, WITHOUT_WIDGETS)
        for number, header, system in includes.of(source):
            if plain and system in includes.widgets:
                offend(source, WIDGETS,
                       f"{source}:{number}: {describe(own)} includes <{system}> of Qt Widgets, "
                       "which the libraries below the windows never use")
                continue
            if header is None or header.split("/")[0] in UNLAYERED:
                continue
            if plain and layering.folder_of(header) != own:
                through = includes.widgets_through(header)
                if through:
                    offend(source, header,
                           f"{source}:{number}: {describe(own)} includes {header}, which brings "
                           f"in Qt Widgets ({through})")
            target = layering.folder_of(header)
            if target is None or target == own:
                continue
            above = layering.rank[target] > layering.rank[own]
            beside = layering.rank[target] == layering.rank[own] and own != "platform/*"
            if not (above or beside):
                continue
            if beside and (own.split("/")[0], target.split("/")[0]) in ALLOWED_EDGES:
                continue
            where = "above it" if above else "beside it"
            offend(source, header,
                   f"{source}:{number}: {describe(own)} includes {header} of {describe(target)}, "
                   f"a layer {where}")
    for folder in sorted(unplaced):
        offences.append(f"{folder}/: a folder with sources that the Layers block does not name")
    return offences, known


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--root",
        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
        help="the source tree (default: the one this script is in)",
    )
    parser.add_argument("--qt-include", help="Qt's include folder (default: found in /usr/include)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    layering = Layering(read_layers(os.path.join(root, "docs", "architecture.md")))
    widgets = widgets_headers(args.qt_include)
    if widgets is None:
        print("check-layers: Qt Widgets headers not found: the libraries below the windows are "
              "not checked for them", file=sys.stderr)
    offences, known = check(root, layering, Includes(root, widgets))
    for line in offences:
        print(line)
    for source, header in sorted(KNOWN_OFFENDERS - known):
        if os.path.isfile(os.path.join(root, source)):
            print(f"check-layers: {source} no longer includes {header}: "
                  "remove it from KNOWN_OFFENDERS")
        else:
            print(f"check-layers: {source} is gone: remove it from KNOWN_OFFENDERS")
    for source, header in sorted(known):
        print(f"check-layers: known, to be taken away: {source} includes {header}")
    if offences:
        print(f"check-layers: {len(offences)} include(s) against the layers of "
              "docs/architecture.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
