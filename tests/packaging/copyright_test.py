# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
"""The Debian packages' copyright file against the tree: for every file in
git, the licence of the last Files paragraph that matches it is the one the
file itself names in its SPDX line, or .reuse/dep5 names for it.

    copyright_test.py SOURCE_DIR COPYRIGHT_FILE

Exits 77 (skipped) outside a git checkout.
"""
import fnmatch
import re
import subprocess
import sys

SKIPPED = 77
SPDX_LINE = re.compile(rb"SPDX-License-Identifier:\s*(\S+)")
# Files REUSE does not ask a licence of: the licence texts and its own
# file (and empty files, below).
UNLICENSED = ("LICENSE", "LICENSES/*", ".reuse/dep5")


def paragraphs(path):
    """The DEP-5 paragraphs of `path` as dicts; continuation lines joined."""
    result, fields, name = [], {}, None
    with open(path, encoding="utf-8") as text:
        for line in text.read().splitlines() + [""]:
            if not line.strip():
                if fields:
                    result.append(fields)
                fields, name = {}, None
            elif line[0] in " \t" and name:
                fields[name] += "\n" + line.strip()
            elif not line.startswith("#"):
                name, _, value = line.partition(":")
                fields[name] = value.strip()
    return result


def file_rules(path):
    """(patterns, licence) of each Files paragraph, in order."""
    return [(fields["Files"].split(), fields["License"].split("\n")[0])
            for fields in paragraphs(path) if "Files" in fields]


def licence_by_rules(rules, name):
    """The licence of the last paragraph matching `name` (DEP-5: '*' also
    matches '/'), or None."""
    found = None
    for patterns, licence in rules:
        if any(fnmatch.fnmatchcase(name, p) for p in patterns):
            found = licence
    return found


def own_licence(source, name, reuse_rules):
    """The licence a file gives in its first lines, else .reuse/dep5's;
    "empty" for an empty file."""
    try:
        with open(f"{source}/{name}", "rb") as f:
            head = f.read(4096)
    except IsADirectoryError:  # a submodule or a link to a folder
        return None
    if not head:
        return "empty"
    match = SPDX_LINE.search(head)
    if match:
        return match.group(1).decode()
    return licence_by_rules(reuse_rules, name)


def main():
    source, copyright_file = sys.argv[1], sys.argv[2]
    listing = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listing.returncode != 0:
        print(f"{source} is not a git checkout: skipped")
        return SKIPPED
    names = [n.decode() for n in listing.stdout.split(b"\0") if n]
    reuse_rules = file_rules(f"{source}/.reuse/dep5")
    debian_rules = file_rules(copyright_file)
    licences = {
        fields["License"].split("\n")[0] for fields in paragraphs(copyright_file)
        if "Files" not in fields and "License" in fields and "\n" in fields["License"]
    }
    wrong = []
    for name in names:
        if any(fnmatch.fnmatchcase(name, p) for p in UNLICENSED):
            continue
        own = own_licence(source, name, reuse_rules)
        if own == "empty":
            continue
        said = licence_by_rules(debian_rules, name)
        if own != said:
            wrong.append(f"{name}: {own} in the tree, {said} in {copyright_file}")
    for patterns, licence in debian_rules:
        if licence not in licences:
            wrong.append(f"{' '.join(patterns)}: no paragraph gives the text of {licence}")
    for line in wrong[:20]:
        print("FAIL:", line)
    if wrong:
        print(f"{len(wrong)} files' licences differ")
        return 1
    print(f"{len(names)} files: the copyright file gives each the licence the tree does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
