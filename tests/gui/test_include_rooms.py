# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's rooms (gui/grid, gui/plot, gui/value, gui/main, gui/platform)
include one another without a circle: no room reaches back, through the
headers it includes, into a room that includes it.

Run as a program, it prints the circles among the rooms of each folder given:
    /usr/bin/python3 tests/gui/test_include_rooms.py gui core
"""
import collections
import pathlib
import re
import sys

import pytest

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp"}
GUI = pathlib.Path(__file__).resolve().parents[2] / "gui"


def room_includes(root):
    """{(room, included room): the first include that makes the step}, for
    every quoted include in a source file of a room of `root` (a folder
    directly under it) that names a file of another room by its room path.
    Includes of the file's own room, of files outside `root` and of
    generated headers make no step."""
    steps = {}
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in SOURCE_SUFFIXES or len(relative.parts) < 2:
            continue
        room = relative.parts[0]
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = name.split("/")[0]
            if "/" not in name or target == room or not (root / name).is_file():
                continue
            steps.setdefault((room, target), f'{relative.as_posix()}: #include "{name}"')
    return steps


def shortest_way(graph, start, goal):
    """The rooms from `start` to `goal` along the steps of `graph`, both
    ends included; None when there is no way."""
    came_from = {start: None}
    queue = collections.deque([start])
    while queue:
        room = queue.popleft()
        if room == goal:
            way = []
            while room is not None:
                way.append(room)
                room = came_from[room]
            return way[::-1]
        for step in sorted(graph[room]):
            if step not in came_from:
                came_from[step] = room
                queue.append(step)
    return None


def room_circles(root):
    """Every circle of rooms under `root`, each the shortest that a step
    closes, as a tuple of rooms starting with the smallest name; sorted."""
    steps = room_includes(root)
    graph = collections.defaultdict(set)
    for room, target in steps:
        graph[room].add(target)
    circles = set()
    for room, target in steps:
        way = shortest_way(graph, target, room)
        if way is not None:
            circle = [room] + way[:-1]
            first = circle.index(min(circle))
            circles.add(tuple(circle[first:] + circle[:first]))
    return sorted(circles)


def describe(root, circles):
    """The includes that close each circle, one line each."""
    steps = room_includes(root)
    lines = []
    for circle in circles:
        lines.append(" -> ".join(circle + circle[:1]))
        for i, room in enumerate(circle):
            lines.append("    " + steps[(room, circle[(i + 1) % len(circle)])])
    return "\n".join(lines)


def make_tree(folder, files):
    for name, text in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


@pytest.mark.parametrize(
    "files, circles",
    [
        pytest.param(
            {"value/Only.cpp": '#include "main/Main.h"\n',
             "main/Main.cpp": '#include "value/Only.h"\n', "main/Main.h": "", "value/Only.h": ""},
            [("main", "value")],
            id="two rooms through their sources",
        ),
        pytest.param(
            {"a/A.h": '#include "b/B.h"\n', "b/B.h": '#include "c/C.h"\n',
             "c/C.h": '  #  include "a/A.h"\n'},
            [("a", "b", "c")],
            id="three rooms, an indented include",
        ),
        pytest.param(
            {"a/A.h": '#include "b/B.h"\n#include "c/C.h"\n', "b/B.h": '#include "c/C.h"\n',
             "c/C.h": ""},
            [],
            id="two ways down, no way back",
        ),
        pytest.param(
            {"a/A.cpp": '#include "a/A.h"\n#include "A.h"\n#include "words/encoder.h"\n'
                        '#include "ui_A.h"\n#include "b/Missing.h"\n// #include "b/B.h"\n',
             "a/A.h": "", "b/B.cpp": '#include "a/A.h"\n', "b/B.h": ""},
            [],
            id="own room, outside, generated, missing and commented out",
        ),
        pytest.param(
            {"a/A.h": '#include "b/B.h"\n', "b/B.h": '#include "a/A.h"\n#include "c/C.h"\n',
             "c/C.h": '#include "b/B.h"\n'},
            [("a", "b"), ("b", "c")],
            id="two circles through one room",
        ),
    ],
)
def test_circles_found(tmp_path, files, circles):
    make_tree(tmp_path, files)
    assert room_circles(tmp_path) == circles


def test_window_rooms_have_no_circle():
    assert (GUI / "main" / "Main.h").is_file()
    assert len(room_includes(GUI)) > 0
    circles = room_circles(GUI)
    assert circles == [], describe(GUI, circles)


if __name__ == "__main__":
    for folder in sys.argv[1:] or [str(GUI)]:
        root = pathlib.Path(folder)
        found = room_circles(root)
        print(f"{folder}: {len(room_includes(root))} steps between rooms, "
              f"{len(found)} circles")
        if found:
            print(describe(root, found))
