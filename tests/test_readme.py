"""Every code block of the README runs as written: Python blocks each in a fresh interpreter,
with the output shown in comments after a print checked line for line; shell blocks line by line
through the command line, in one folder and in order (the install commands are not run)."""

import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

import pytest

import quorva_screener

PACKAGE_ROOT = str(Path(quorva_screener.__file__).resolve().parent.parent)
README = Path(__file__).resolve().parent.parent / "README.md"
BLOCK = re.compile(r"^```(\w+)\n(.*?)^```", re.S | re.M)


def blocks(language):
    return [m.group(2) for m in BLOCK.finditer(README.read_text(encoding="utf-8"))
            if m.group(1) == language]


def shown_output(code):
    """The lines shown as comments right after each print call, without their "# "."""
    out, after_print = [], False
    for line in code.splitlines():
        if after_print and line.startswith("#"):
            out.append(line[2:])
            continue
        after_print = line.startswith("print(")
    return out


def run(args, cwd):
    env = dict(os.environ, PYTHONPATH=PACKAGE_ROOT + os.pathsep + os.environ.get("PYTHONPATH", ""))
    env.pop("COLUMNS", None)
    return subprocess.run(args, capture_output=True, text=True, env=env, cwd=cwd, timeout=300)


@pytest.mark.parametrize("code", blocks("python"), ids=lambda c: c.splitlines()[0][:40])
def test_python_blocks_run_and_print_what_they_show(code, tmp_path):
    pytest.importorskip("pandas")
    out = run([sys.executable, "-c", code], tmp_path)
    assert out.returncode == 0, out.stderr
    shown = shown_output(code)
    if shown:
        assert out.stdout.splitlines() == shown


def test_shell_blocks_run(tmp_path):
    pytest.importorskip("pandas")
    pytest.importorskip("matplotlib")
    commands = [line for code in blocks("bash") for line in code.splitlines() if line.strip()]
    assert any(c.startswith("quorva-screener scan") for c in commands)
    for command in commands:
        if command.startswith("pip install"):
            continue  # the install commands; CI runs them on a clean clone
        args = shlex.split(command, comments=True)
        assert args[0] == "quorva-screener", command
        out = run([sys.executable, "-m", "quorva_screener.cli", *args[1:]], tmp_path)
        assert out.returncode == 0 and out.stderr == "", (command, out.stderr)
    assert (tmp_path / "top3.csv").read_text().count("\n") == 4
    assert (tmp_path / "sym17.png").stat().st_size > 0
