"""Writes the files made from the documentation table: the reference page docs/indicators.md,
the type stubs with the indicator and output names, and the number of indicators in README.md. Run from a source tree:

    python -m quorva_screener._docs.generate          # rewrite the files
    python -m quorva_screener._docs.generate --check  # exit 1 when a file is out of date
"""

from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path
from typing import Callable, Dict

ROOT = Path(__file__).resolve().parents[3]  # the source tree holding python/quorva_screener


def _readme(path: Path) -> Callable[[], str]:
    """README.md with its count of indicators ("library of N exact streaming indicators") set
    from the table, the rest of the text as it stands."""
    def make() -> str:
        from . import ALIASES, TABLE

        count = len(TABLE) - len(ALIASES)
        return re.sub(r"library of \d+ exact", f"library of {count} exact",
                      path.read_text(encoding="utf-8"), count=1)
    return make


def outputs(root: Path = ROOT) -> Dict[Path, Callable[[], str]]:
    """The files of the source tree at ``root``, each with the function writing its text."""
    from . import render, stubs

    package = root / "python" / "quorva_screener"
    return {
        root / "docs" / "indicators.md": render.page,
        package / "indicators.pyi": stubs.indicators_stub,
        package / "spec.pyi": stubs.spec_stub,
        package / "talib.pyi": stubs.talib_stub,
        root / "README.md": _readme(root / "README.md"),
    }


def main(argv=None) -> int:
    p = argparse.ArgumentParser(prog="python -m quorva_screener._docs.generate")
    p.add_argument("--check", action="store_true", help="report stale files, write nothing")
    args = p.parse_args(argv)
    stale = []
    for path, make in outputs().items():
        text = make()
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        stale.append(path)
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for path in stale:
        print(f"{'stale' if args.check else 'wrote'}: {path.relative_to(ROOT)}")
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
