# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
"""Prints where, below PREFIX, this interpreter finds the packages installed
under PREFIX, relative to PREFIX:

- for the user's base (~/.local, or $PYTHONUSERBASE): the user's site folder,
  lib/python3.X/site-packages;
- for a prefix in whose lib/ one of the interpreter's own site folders
  lies: the first of them (Debian's python3: lib/python3/dist-packages for /usr,
  lib/python3.X/dist-packages for /usr/local);
- for any other prefix, which the interpreter does not search: the folder of
  its prefix scheme, lib/python3.X/site-packages, for PYTHONPATH to name.

    site_folder.py PREFIX
"""
import os
import site
import sys
import sysconfig


def same_folder(a, b):
    return os.path.realpath(a) == os.path.realpath(b)


def site_folder(prefix):
    if same_folder(site.getuserbase(), prefix):
        return site.getusersitepackages()
    lib = os.path.realpath(os.path.join(prefix, "lib"))
    for folder in site.getsitepackages():
        if os.path.commonpath([os.path.realpath(folder), lib]) == lib:
            return folder
    scheme = "nt" if os.name == "nt" else "posix_prefix"
    return sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix})


def main():
    if len(sys.argv) != 2:
        print("usage: site_folder.py PREFIX", file=sys.stderr)
        return 2
    prefix = sys.argv[1]
    folder = site_folder(prefix)
    print(os.path.relpath(os.path.realpath(folder), os.path.realpath(prefix)).replace(os.sep, "/"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
