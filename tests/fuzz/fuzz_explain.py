"""Fuzz target: Screener.explain with arbitrary request and data texts, over the live store and
over scan data, on screeners of several specifications. No exception escapes, every answer is an
explanation or an error object, an explanation lists exactly the requested symbols, and the
screener keeps answering with its live store unchanged."""

import json

import _harness
import seeds
import shapes

from quorva_screener import Screener

SCREENERS = [Screener(t) for t in seeds.spec_texts()[:4]]
for _s in SCREENERS:
    _s.command(json.dumps({"cmd": "feed_batch", "symbol": "AAA", "candles": seeds.bars(12)}))
EVALUATED = [s.command('{"cmd":"evaluate"}') for s in SCREENERS]
SEPARATOR = "\x01"


def check(text, request):
    value = shapes.parse(text)
    if not isinstance(value, list):
        raise shapes.ShapeError(f"answer is not an object: {text[:200]!r}")
    keys = [k for k, _ in value]
    if keys == ["error", "ok"]:
        shapes.check_response(text)
        return
    if keys[:2] != ["symbols", "scanned"]:
        raise shapes.ShapeError(f"bad explanation keys: {keys}")
    asked = json.loads(request)["symbols"]
    asked = [asked] if isinstance(asked, str) else asked
    got = [dict(s)["symbol"] for s in value[0][1]]
    if got != asked:
        raise shapes.ShapeError(f"explained {got}, asked {asked}")


def one(data):
    if not data:
        return
    i = data[0] % len(SCREENERS)
    s = SCREENERS[i]
    text = data[1:].decode("utf-8", "replace")
    request, _, rest = text.partition(SEPARATOR)
    try:
        answer = s.explain(request, rest) if rest else s.explain(request)
    except UnicodeEncodeError:
        if not any(0xD800 <= ord(c) <= 0xDFFF for c in text):
            raise
        answer = None
    if answer is not None:
        check(answer, request)
    shapes.check_usable(s)
    if s.command('{"cmd":"evaluate"}') != EVALUATED[i]:
        raise shapes.ShapeError("explain changed the live store")


def seed_texts():
    data = json.dumps({"AAA": seeds.bars(30), "BBB": seeds.bars(25, start=5)})
    requests = [{"symbols": ["AAA", "BBB", "ZZZ"]}, {"symbols": "AAA", "last": 3},
                {"symbols": ["BBB"], "from": 3, "to": 10}, {"symbols": []}]
    out = []
    for r in requests:
        out.append("\x00" + json.dumps(r))
        out.append("\x01" + json.dumps(r) + SEPARATOR + data)
    return out + ["\x02[", "\x03" + '{"symbols":["AAA"]}' + SEPARATOR + "{", '\x00"\\ud800"']


if __name__ == "__main__":
    _harness.run(one, seed_texts())
