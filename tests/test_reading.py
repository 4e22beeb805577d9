"""The quick readers against the complete ones: numbers read on the short path give the doubles
that correct rounding gives and fail exactly as before; a large "scan" reads its data on several
threads with the response, the first error and the state afterwards of a serial read."""

import contextlib
import json
import os
import random

import pytest
from hypothesis import example, given, settings, strategies as st

from quorva_screener import Screener

SPEC = {
    "universe": ["AAA", "BBB"],
    "condition": {"type": "cmp", "left": {"kind": "price", "field": "close"}, "op": "gt",
                  "right": {"kind": "const", "value": 10}},
}


def named_double(screener, number_text):
    """The double that a number text reads as, from the message naming it (a candle's time must
    be an integer)."""
    text = '{"cmd":"feed","symbol":"AAA","candle":[%s,1,1,1,1]}' % number_text
    message = json.loads(screener.command(text))["error"]
    assert message.startswith("parse: invalid type: floating point `"), message
    return float(message.split("`")[1])


DIGITS = st.text("0123456789", min_size=1, max_size=24)


@settings(max_examples=500, deadline=None)
@given(sign=st.sampled_from(["", "-"]), whole=DIGITS, fraction=st.none() | DIGITS,
       exponent=st.none() | st.integers(-340, 330), upper=st.booleans())
@example(sign="", whole="9007199254740993", fraction="0", exponent=None, upper=False)
@example(sign="", whole="1", fraction="0000000000000000000001", exponent=22, upper=False)
@example(sign="-", whole="9", fraction="999999999999999999", exponent=-22, upper=True)
@example(sign="", whole="17976931348623157", fraction=None, exponent=292, upper=False)
def test_numbers_read_as_the_nearest_double(sign, whole, fraction, exponent, upper):
    # Around every limit of the short path (19 digits, 2^53, powers of ten up to 22, exponents of
    # four digits) the double is the one Python's correctly rounded float() gives.
    whole = whole.lstrip("0") or "0"
    if fraction is None and exponent is None:
        fraction = "5"
    text = sign + whole + ("." + fraction if fraction is not None else "")
    if exponent is not None:
        text += ("E" if upper else "e") + str(exponent)
    expected = float(text)
    screener = Screener(json.dumps(SPEC))
    if expected in (float("inf"), float("-inf")):
        message = json.loads(screener.command('{"cmd":"feed","symbol":"AAA","candle":[%s,1,1,1,1]}'
                                              % text))["error"]
        assert message == "parse: number out of range at line 1 column %d" % (39 + len(text))
        return
    got = named_double(screener, text)
    assert got == expected and str(got).startswith("-") == str(expected).startswith("-")


@pytest.mark.parametrize("text", ["1e0000000000000000000001", "5e-0000000000000000000000000003",
                                  "1e-1111111111111111111111", "2.5E+00000000000000000000"])
def test_exponents_of_many_digits_read_as_the_nearest_double(text):
    assert named_double(Screener(json.dumps(SPEC)), text) == float(text)


# Malformed numbers inside a larger text: each read on the short path first, then worded by the
# complete reader at the byte it points at.
BAD_NUMBERS = [
    ('{"cmd":"reset","x":[1,-01]}', "invalid number at line 1 column 25"),
    ('{"cmd":"reset","x":[1,00.5]}', "invalid number at line 1 column 24"),
    ('{"cmd":"reset","x":[1,1.e5]}', "invalid number at line 1 column 25"),
    ('{"cmd":"reset","x":[1,2.5e]}', "invalid number at line 1 column 27"),
    ('{"cmd":"reset","x":[1,2.5e-]}', "invalid number at line 1 column 28"),
    ('{"cmd":"reset","x":[1,-.5]}', "invalid number at line 1 column 24"),
    ('{"cmd":"reset","x":[1,1e99999]}', "number out of range at line 1 column 29"),
    ('{"cmd":"reset","x":[1,-1.5e00309]}', "number out of range at line 1 column 32"),
    ('{"cmd":"reset","x":[1,1e1111111111111111111]}', "number out of range at line 1 column 43"),
    ('{"cmd":"reset","x":[1,1.5', "EOF while parsing a list at line 1 column 25"),
    ('{"cmd":"reset","x":1.', "EOF while parsing a value at line 1 column 21"),
]


@pytest.mark.parametrize("text,message", BAD_NUMBERS)
def test_malformed_numbers_fail_at_their_byte(text, message):
    response = Screener(json.dumps(SPEC)).command(text)
    assert json.loads(response) == {"error": "parse: " + message, "ok": False}


# ---- a scan's data on several threads ----


@contextlib.contextmanager
def one_processor():
    """The reader and the pool start one worker per processor this thread may use."""
    allowed = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {min(allowed)})
    try:
        yield
    finally:
        os.sched_setaffinity(0, allowed)


def market(symbols=160, bars=60, seed=3):
    """Series in every form a scan takes, so that runs of the data start in all of them: plain
    candle lists (arrays and objects), series objects whose "reference" looks like a new member
    (`],"reference":[`), series arrays, and keys with escapes."""
    rnd = random.Random(seed)
    entries = []
    for s in range(symbols):
        close, candles = 50.0, []
        for t in range(bars):
            o = close
            close = round(max(1.0, o * (1 + rnd.gauss(0, 0.02))), 4)
            candles.append([1_700_000_000 + 60 * t, o, max(o, close) + 0.5, min(o, close) - 0.5,
                            close, float(rnd.randint(100, 9000))])
        name = "S%03d" % s
        form = s % 4
        if form == 0:
            value = candles
        elif form == 1:
            value = [dict(zip(["time", "open", "high", "low", "close", "volume"], c))
                     for c in candles]
        elif form == 2:
            value = {"candles": candles, "reference": [c[:5] for c in candles]}
        else:
            value = [candles]
        key = json.dumps(name) if s % 7 else '"S\\u%04x%s"' % (ord(name[1]), name[2:])
        entries.append(key + ":" + json.dumps(value, separators=(",", ":")))
    return entries


def scan_spec(universe):
    return json.dumps({
        "universe": universe,
        "condition": {"type": "cmp", "left": {"kind": "indicator", "name": "Sma", "params": [5]},
                      "op": "gt", "right": {"kind": "indicator", "name": "Sma", "params": [20]}},
        "rank": {"by": {"kind": "indicator", "name": "Rsi", "params": [14]}, "desc": True},
        "limit": 1000,
    })


UNIVERSE = ["S%03d" % s for s in range(160)]


def scan_text(entries, before='{"cmd":"scan","data":{', after="}}"):
    return before + ",".join(entries) + after


def serial_and_parallel(screener, text):
    with one_processor():
        serial = screener.command(text)
    return serial, screener.command(text)


def test_parallel_read_gives_the_serial_response():
    screener = Screener(scan_spec(UNIVERSE))
    entries = market()
    texts = [
        scan_text(entries),
        # "cmd" after the data, whitespace everywhere, a symbol given twice (the last kept)
        scan_text([e.replace(":", " :\n ", 1) for e in entries] + [entries[3].replace("S003", "S001")],
                  before='\n{ "data" : {\n', after='\n} , "cmd" : "scan" }\n'),
    ]
    for text in texts:
        assert len(text) > 200_000
        serial, parallel = serial_and_parallel(screener, text)
        # "data" given twice (the last kept) is read as one whole document
        whole = screener.command('{"data":{},' + text.lstrip()[1:])
        assert parallel == serial == whole
        result = json.loads(parallel)
        assert result["scanned"] == 160 and 20 < len(result["matches"]) < 140
    # the symbol given twice read as its last value: S001 now matches exactly as S003 does
    matches = {m["symbol"]: m for m in json.loads(parallel)["matches"]}
    assert ("S001" in matches) == ("S003" in matches)
    if "S003" in matches:
        assert matches["S001"]["values"] == matches["S003"]["values"]


LATE_FAULTS = [
    # a syntax error in the last entry: its position, counted over the whole text
    (lambda e: e[:-1] + [e[-1][:-2] + ",]]"], "parse: trailing comma at line 1 column {n}"),
    # a malformed candle in a late entry
    (lambda e: e[:-2] + [e[-2].replace("[1700000000,", "[1700000000.5,", 1)] + e[-1:],
     "parse: data did not match any variant of untagged enum SymbolInput"),
    # a syntax error after the data
    (lambda e: e, "parse: expected `,` or `}` at line 1 column {m}"),
]


@pytest.mark.parametrize("fault,message", LATE_FAULTS)
def test_parallel_read_reports_the_serial_first_error_and_changes_nothing(fault, message):
    screener = Screener(scan_spec(UNIVERSE))
    feed = '{"cmd":"feed","symbol":"S000","candle":[1,10,11,9,10.5,100]}'
    assert screener.command(feed) == '{"ok":true}'
    before = screener.command('{"cmd":"evaluate"}')
    entries = fault(market())
    after = "}}" if "{m}" not in message else "} x}"
    text = scan_text(entries, after=after)
    expected = message.replace("{n}", str(text.rfind(",]]") + 2)).replace("{m}", str(text.rfind("x") + 1))
    serial, parallel = serial_and_parallel(screener, text)
    assert parallel == serial == json.dumps({"error": expected, "ok": False}, separators=(",", ":"))
    assert screener.command('{"cmd":"evaluate"}') == before
    good = scan_text(market())
    assert screener.command(good) == serial_and_parallel(screener, good)[0]


def test_a_bad_entry_given_again_keeps_its_last_value():
    # The first "S005" fails to convert but a later one replaces it: the scan succeeds.
    screener = Screener(scan_spec(UNIVERSE))
    entries = market()
    text = scan_text(['"S005":{"candles":5}'] + entries)
    assert json.loads(screener.command(text)) == json.loads(screener.command(scan_text(entries)))


def test_other_commands_carrying_a_large_data_object():
    screener = Screener(scan_spec(UNIVERSE))
    text = scan_text(market(), before='{"cmd":"version","data":{')
    assert screener.command(text) == '{"version":"0.1.7"}'
    text = scan_text(market(), before='{"cmd":"hello","data":{')
    assert screener.command(text) == '{"error":"bad spec: unknown cmd: hello","ok":false}'
    text = scan_text(market(), before='{"cmd":["scan"],"data":{')
    assert screener.command(text) == '{"error":"bad spec: missing \\"cmd\\"","ok":false}'
    # the name with an escape, and a later "cmd" replacing an earlier one, still name a scan
    for before in ['{"cmd":"sc\\u0061n","data":{', '{"cmd":"hello","cmd":"scan","data":{',
                   '{"note":[1],"cmd":"scan","data":{', '{"cmd":"scan","note":[1],"data":{']:
        assert screener.command(scan_text(market(), before=before)) == screener.command(
            scan_text(market()))


@pytest.mark.parametrize("depth", [124, 125])
def test_the_nesting_limit_counts_from_the_command_text(depth):
    # An undeclared key of a series holds nested arrays: with the command object, "data" and the
    # series, 125 of them are the 128th bracket.
    screener = Screener(scan_spec(UNIVERSE))
    deep = '"S159":{"candles":[],"x":' + "[" * depth + "]" * depth + "}"
    text = scan_text(market()[:-1] + [deep])
    serial, parallel = serial_and_parallel(screener, text)
    assert parallel == serial
    if depth == 125:
        column = text.index("[" * depth) + depth
        assert json.loads(parallel)["error"] == (
            "parse: recursion limit exceeded at line 1 column %d" % column)
    else:
        assert json.loads(parallel)["scanned"] == 160


def test_a_split_inside_a_member_is_read_on_by_the_run_before_it():
    # Every series ends with an undeclared key after its candles, so a cut inside the candles
    # first finds `],"zz":[`, inside the member: the run before it reads on past it.
    screener = Screener(scan_spec(UNIVERSE))
    entries = [e.replace(":", ':{"candles":', 1) + ',"zz":[0]}' for e in market()
               if e.split(":", 1)[1].startswith("[[1")]
    text = scan_text(entries)
    serial, parallel = serial_and_parallel(screener, text)
    assert parallel == serial == screener.command('{"data":{},' + text[1:])
    assert json.loads(parallel)["scanned"] == len(entries) > 30


CANDLE = st.tuples(st.integers(1, 10**6), *[st.floats(1, 100)] * 4, st.floats(0, 1e6)).map(list)
CANDLES = st.lists(CANDLE, max_size=4).map(lambda cs: sorted(cs, key=lambda c: c[0]))
SERIES = st.one_of(
    CANDLES,
    st.builds(lambda cs: {"candles": cs, "reference": [c[:5] for c in cs]}, CANDLES),
    CANDLES.map(lambda cs: [cs]),
    st.builds(lambda cs: {"candles": cs, "zz": [[1], {"a": []}]}, CANDLES),
)
BROKEN = st.sampled_from([{"candles": 5}, [[1, 2]], 7, "x", [[[1, 2, 3, 4, 5, 6]], 5]])
SYMBOLS = ["A", "B", "C", "É", 'q"t']


@settings(max_examples=40, deadline=None)
@given(entries=st.lists(st.tuples(st.sampled_from(SYMBOLS), SERIES), max_size=12),
       broken=st.none() | st.tuples(st.sampled_from(SYMBOLS), BROKEN, st.integers(0, 12)),
       at=st.integers(0, 12))
def test_any_data_reads_as_one_whole_document_does(entries, broken, at):
    # Large filler entries on both sides of the drawn ones put the split anywhere among them; an
    # entry that fails to convert fails the scan unless a later one of its symbol replaces it.
    filler = [[1_700_000_000 + t, 10.0, 11.0, 9.0, 10.5, 100.0] for t in range(700)]
    if broken:
        entries.insert(broken[2], broken[:2])
    members = [json.dumps(s) + ":" + json.dumps(v, separators=(",", ":")) for s, v in entries]
    members.insert(min(at, len(members)), '"F1":' + json.dumps(filler, separators=(",", ":")))
    members.append('"F2":' + json.dumps(filler, separators=(",", ":")))
    text = scan_text(members)
    screener = Screener(scan_spec(SYMBOLS + ["F1", "F2"]))
    serial, parallel = serial_and_parallel(screener, text)
    assert parallel == serial == screener.command('{"data":{},' + text[1:])
