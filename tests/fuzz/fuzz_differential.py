"""Differential fuzz target against Python's json module: every text that json.loads rejects must
be a parse error of ours ("parse: ... at line L column C"), and every answer must be valid JSON of
the documented shapes. Deep nesting that Python refuses with RecursionError counts as rejected."""

import json
import re

import _harness
import seeds
import shapes

from quorva_screener import Screener

SCREENER = Screener(seeds.spec_texts()[0])
POSITIONED = re.compile(r"^parse: .+ at line \d+ column \d+$")


def one(data):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return
    try:
        json.loads(text)
        rejected = False
    except (ValueError, RecursionError):
        rejected = True
    response = shapes.command(SCREENER, text)
    if response is None:
        return
    if rejected:
        error = json.loads(response).get("error", "")
        if not POSITIONED.match(error):
            raise AssertionError(f"json rejects {text[:200]!r} but we answered {response[:200]!r}")


if __name__ == "__main__":
    _harness.run(one, seeds.command_texts() + ["NaN", "[1,]", '{"a":1,}', "'x'", "[1 2]", "1.", ".5",
                                               "-", '"\\x"', "\t" * 3, "tru", "[" * 5000])
