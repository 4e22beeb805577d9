"""Fuzz target: Screener(spec_json) with arbitrary text. It either builds a usable screener or
raises ValueError with a screener error text; nothing else may escape."""

import _harness
import seeds
import shapes

from quorva_screener import Screener


def one(data):
    text = data.decode("utf-8", "surrogatepass") if _valid(data) else data.decode("latin-1")
    try:
        s = Screener(text)
    except ValueError as e:  # parse and validation failures; UnicodeEncodeError for surrogates
        if not isinstance(e, UnicodeEncodeError) and not str(e):
            raise
        return
    shapes.check_usable(s)
    shapes.command(s, '{"cmd":"evaluate"}')


def _valid(data):
    try:
        data.decode("utf-8", "surrogatepass")
        return True
    except UnicodeDecodeError:
        return False


if __name__ == "__main__":
    _harness.run(one, seeds.spec_texts())
