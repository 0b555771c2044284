# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Shared pieces of the tests of the Python module veltral.

ctest runs them with the built package first on sys.path and tells them
where veltral-convert and the example files are (VELTRAL_CONVERT,
VELTRAL_EXAMPLES).
"""

import os
import subprocess
import sys

import pytest

# The exact rational reference of the round-trip test, shared.
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "roundtrip"))


@pytest.fixture
def convert():
    """Runs veltral-convert with the arguments; the completed process."""
    program = os.environ.get("VELTRAL_CONVERT")
    if not program:
        pytest.skip("VELTRAL_CONVERT is not set")

    def run(*arguments, stdin=None):
        return subprocess.run([program, *arguments], input=stdin, capture_output=True)

    return run


@pytest.fixture
def examples():
    """The folder of the example sample files."""
    folder = os.environ.get("VELTRAL_EXAMPLES")
    if not folder:
        pytest.skip("VELTRAL_EXAMPLES is not set")
    return folder
