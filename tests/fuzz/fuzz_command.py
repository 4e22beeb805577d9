"""Fuzz target: Screener.command with arbitrary text, on screeners of several specifications (so
that feeds, scans and set_spec meet different evaluators). No exception escapes, every answer has
a documented shape, and the screener keeps answering."""

import _harness
import seeds
import shapes

from quorva_screener import Screener

SCREENERS = [Screener(t) for t in seeds.spec_texts()[:4]]


def one(data):
    if not data:
        return
    s = SCREENERS[data[0] % len(SCREENERS)]
    shapes.command(s, data[1:].decode("utf-8", "replace"))


if __name__ == "__main__":
    _harness.run(one, ["\x00" + t for t in seeds.command_texts()])
