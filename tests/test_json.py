"""The JSON reader and writer as the command protocol shows them: syntax failures with their
positions, how unexpected values are named, number reading, and the escaping of responses."""

import json

import pytest
from hypothesis import given, settings, strategies as st

from quorva_screener import Screener

SPEC = json.dumps(
    {
        "universe": ["AAA", "BBB"],
        "condition": {
            "type": "cmp",
            "left": {"kind": "price", "field": "close"},
            "op": "gt",
            "right": {"kind": "const", "value": 10},
        },
    }
)


@pytest.fixture
def screener():
    return Screener(SPEC)


def error_of(screener, text):
    response = screener.command(text)
    body = json.loads(response)
    assert body["ok"] is False and list(body) == ["error", "ok"], response
    return body["error"]


SYNTAX = [
    ('{"cmd":"reset"}   y', "trailing characters at line 1 column 19"),
    ('{"cmd":"reset",\n', "EOF while parsing a value at line 2 column 0"),
    ('{"a":1, 2}', "key must be a string at line 1 column 9"),
    ('"\\u1G34"', "invalid escape at line 1 column 7"),
    ('"\\ud800"', "unexpected end of hex escape at line 1 column 8"),
    ('"\\ud800\\n"', "unexpected end of hex escape at line 1 column 9"),
    ('"\\ud800\\u0041"', "lone leading surrogate in hex escape at line 1 column 13"),
    ('"\\udc00"', "lone leading surrogate in hex escape at line 1 column 7"),
    ('"\\u12', "EOF while parsing a string at line 1 column 5"),
    ('"abc', "EOF while parsing a string at line 1 column 4"),
    ('"a\\qb"', "invalid escape at line 1 column 4"),
    ('"a\x01b"', "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"),
    ('"a\nb"', "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"),
    ("", "EOF while parsing a value at line 1 column 0"),
    ("   ", "EOF while parsing a value at line 1 column 3"),
    ("?", "expected value at line 1 column 1"),
    ("'a'", "expected value at line 1 column 1"),
    ("+1", "expected value at line 1 column 1"),
    (".5", "expected value at line 1 column 1"),
    ("True", "expected value at line 1 column 1"),
    ("NaN", "expected value at line 1 column 1"),
    ("Infinity", "expected value at line 1 column 1"),
    ("\ufeff{}", "expected value at line 1 column 1"),
    ("trux", "expected ident at line 1 column 4"),
    ("nan", "expected ident at line 1 column 2"),
    ("nulL", "expected ident at line 1 column 4"),
    ("tr", "EOF while parsing a value at line 1 column 2"),
    ("[", "EOF while parsing a list at line 1 column 1"),
    ("[1", "EOF while parsing a list at line 1 column 2"),
    ("[1,", "EOF while parsing a value at line 1 column 3"),
    ("{", "EOF while parsing an object at line 1 column 1"),
    ('{"a"', "EOF while parsing an object at line 1 column 4"),
    ('{"a":', "EOF while parsing a value at line 1 column 5"),
    ('{"a":1', "EOF while parsing an object at line 1 column 6"),
    ("[1 2]", "expected `,` or `]` at line 1 column 4"),
    ('{"a":1 "b":2}', "expected `,` or `}` at line 1 column 8"),
    ('{"a" 1}', "expected `:` at line 1 column 6"),
    ("{1:2}", "key must be a string at line 1 column 2"),
    ("{,}", "key must be a string at line 1 column 2"),
    ("[,1]", "expected value at line 1 column 2"),
    ("[1,]", "trailing comma at line 1 column 4"),
    ("[1, \n ]", "trailing comma at line 2 column 2"),
    ('{"a":1,}', "trailing comma at line 1 column 8"),
    ("01", "invalid number at line 1 column 2"),
    ("-x", "invalid number at line 1 column 2"),
    ("-", "EOF while parsing a value at line 1 column 1"),
    ("1.x", "invalid number at line 1 column 3"),
    ("1.", "EOF while parsing a value at line 1 column 2"),
    ("1ex", "invalid number at line 1 column 3"),
    ("1e+", "EOF while parsing a value at line 1 column 3"),
    ("1e400", "number out of range at line 1 column 5"),
    ("[-2e308]", "number out of range at line 1 column 7"),
    ("{} \x0c", "trailing characters at line 1 column 4"),
    ("{}\x0b", "trailing characters at line 1 column 3"),
    ("{}\u00a0", "trailing characters at line 1 column 3"),
    ("{}\x00", "trailing characters at line 1 column 3"),
    ("{}\ufeff", "trailing characters at line 1 column 3"),
    # columns count UTF-8 bytes; only the line feed starts a line
    ('["é", ?]', "expected value at line 1 column 8"),
    ('["€", ?]', "expected value at line 1 column 9"),
    ('["😀", ?]', "expected value at line 1 column 10"),
    ("[1,\r\n?]", "expected value at line 2 column 1"),
    ("[1,\r?]", "expected value at line 1 column 5"),
    ("\n\n  ?", "expected value at line 3 column 3"),
]


@pytest.mark.parametrize("text,message", SYNTAX)
def test_syntax_failures_carry_the_byte_they_point_at(screener, text, message):
    assert error_of(screener, text) == "parse: " + message


def test_nesting_limit_is_the_128th_bracket(screener):
    ok = "[" * 127 + "]" * 127
    assert error_of(screener, ok) == 'bad spec: missing "cmd"'
    mixed = '{"a":' * 64 + "[" * 63 + "]" * 63 + "}" * 64
    assert error_of(screener, mixed) == 'bad spec: missing "cmd"'
    too_deep = "[" * 127 + "{" + "}" + "]" * 127
    assert error_of(screener, too_deep) == "parse: recursion limit exceeded at line 1 column 128"


def test_a_million_open_brackets_fail_cleanly(screener):
    assert (
        error_of(screener, "[" * 1_000_000)
        == "parse: recursion limit exceeded at line 1 column 128"
    )
    assert screener.command('{"cmd":"version"}') == '{"version":"0.1.7"}'


def candle_error(screener, field_json):
    return error_of(
        screener,
        '{"cmd":"feed","symbol":"AAA","candle":{"time":1,"open":%s,"high":11,"low":9,"close":10}}'
        % field_json,
    )


NAMED = [
    ("null", "null"),
    ("true", "boolean `true`"),
    ("false", "boolean `false`"),
    ("[]", "sequence"),
    ("{}", "map"),
    ('"x"', 'string "x"'),
    ('"tab\\tquote\\"back\\\\slash"', 'string "tab\\tquote\\"back\\\\slash"'),
    ('"\\n\\r\\u0000"', 'string "\\n\\r\\0"'),
    ('"\\u0007\\u001f\\u007f"', 'string "\\u{7}\\u{1f}\\u{7f}"'),
    ('"\\u00a0\\u00ad\\u200b\\u200d\\u2028\\ufeff"',
     'string "\\u{a0}\\u{ad}\\u{200b}\\u{200d}\\u{2028}\\u{feff}"'),
    ('"e\\u0301"', 'string "e\\u{301}"'),
    ('"\\ue000"', 'string "\\u{e000}"'),
    ('"é€😀\\ufffd\'"', "string \"é€😀\ufffd'\""),
]


@pytest.mark.parametrize("value,named", NAMED)
def test_unexpected_values_are_named(screener, value, named):
    assert candle_error(screener, value) == f"parse: invalid type: {named}, expected f64"


TIMES = [
    ("1.5", "invalid type: floating point `1.5`, expected i64"),
    ("3.0", "invalid type: floating point `3.0`, expected i64"),
    ("5e3", "invalid type: floating point `5000.0`, expected i64"),
    ("-0", "invalid type: floating point `-0.0`, expected i64"),
    ("1e20", "invalid type: floating point `1e+20`, expected i64"),
    ("1.5e-7", "invalid type: floating point `1.5e-7`, expected i64"),
    ("18446744073709551616", "invalid type: floating point `1.8446744073709552e+19`, expected i64"),
    ("-9223372036854775809", "invalid type: floating point `-9.223372036854776e+18`, expected i64"),
    ("9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"),
    ("18446744073709551615", "invalid value: integer `18446744073709551615`, expected i64"),
    ('"1"', 'invalid type: string "1", expected i64'),
]


@pytest.mark.parametrize("time,message", TIMES)
def test_timestamps_are_exact_signed_integers(screener, time, message):
    text = '{"cmd":"feed","symbol":"AAA","candle":[%s,10,11,9,10]}' % time
    assert error_of(screener, text) == "parse: " + message


@pytest.mark.parametrize("time", ["-9223372036854775808", "9223372036854775807", "-5", "0"])
def test_timestamps_in_range_are_accepted(screener, time):
    text = '{"cmd":"feed","symbol":"AAA","candle":[%s,10,11,9,10]}' % time
    assert screener.command(text) == '{"ok":true}'


@pytest.mark.parametrize(
    "number",
    ["1.7976931348623157e308", "1.7976931348623158e308", "1e-400", "-1e-400", "5e-324",
     "0.9999999999999999", "123456789012345678901234567890", "0e999999"],
)
def test_numbers_within_double_range_are_read(screener, number):
    text = '{"cmd":"feed","symbol":"AAA","candle":[1,%s,11,9,10]}' % number
    assert screener.command(text) == '{"ok":true}'


def test_error_text_is_escaped_as_json(screener):
    assert (
        screener.command('{"cmd":"x\\u0002y"}')
        == '{"error":"bad spec: unknown cmd: x\\u0002y","ok":false}'
    )
    response = screener.command('{"cmd":"a\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u007f\\u2028é"}')
    assert response == (
        '{"error":"bad spec: unknown cmd: a\\"b\\\\c/d\\b\\f\\n\\r\\t\x7f\u2028é","ok":false}'
    )


def test_repeated_keys_keep_the_last_value(screener):
    assert screener.command('{"cmd":"hello","cmd":"version"}') == '{"version":"0.1.7"}'
    # members are visited in ascending key order: "close" sorts before "high"
    text = '{"cmd":"feed","symbol":"AAA","candle":{"time":1,"open":1,"high":"h","close":"c","low":1}}'
    assert error_of(screener, text) == 'parse: invalid type: string "c", expected f64'


def test_hundred_megabyte_text(screener):
    filler = "é" * 50_000_000  # 100 MB of UTF-8
    assert screener.command('{"cmd":"reset","note":"' + filler + '"}') == '{"ok":true}'
    assert error_of(screener, '{"cmd":"reset","note":"' + filler + "\x01") == (
        "parse: control character (\\u0000-\\u001F) found while parsing a string"
        " at line 1 column 100000024"
    )


def test_big_text_parses_and_keeps_the_object_usable(screener):
    rows = ",".join("[%d,10.5,11.25,9.75,10.125,1000]" % i for i in range(400_000))
    text = '{"cmd":"feed_batch","symbol":"AAA","candles":[' + rows + ',[1,2]]}'
    assert len(text) > 10_000_000
    assert error_of(screener, text) == (
        "parse: invalid length 2, expected struct Candle with 6 elements"
    )
    assert screener.command('{"cmd":"reset"}') == '{"ok":true}'


TEXT = st.text(st.characters(blacklist_categories=("Cs",)), max_size=40)


@settings(max_examples=300, deadline=None)
@given(name=TEXT, ascii_only=st.booleans())
def test_strings_round_trip_through_reader_and_writer(name, ascii_only):
    screener = Screener(SPEC)
    text = json.dumps({"cmd": "unknown " + name}, ensure_ascii=ascii_only)
    body = json.loads(screener.command(text))
    assert body == {"error": "bad spec: unknown cmd: unknown " + name, "ok": False}


JSON_VALUES = st.recursive(
    st.none() | st.booleans() | st.integers(-(2**70), 2**70)
    | st.floats(allow_nan=False, allow_infinity=False) | TEXT,
    lambda inner: st.lists(inner, max_size=4) | st.dictionaries(TEXT, inner, max_size=4),
    max_leaves=20,
)


@settings(max_examples=300, deadline=None)
@given(value=JSON_VALUES, indent=st.sampled_from([None, 1, "\t"]))
def test_any_json_text_is_read(value, indent):
    screener = Screener(SPEC)
    text = json.dumps({"cmd": "reset", "x": value}, indent=indent)
    assert screener.command(text) == '{"ok":true}'


@settings(max_examples=300, deadline=None)
@given(x=st.floats(allow_nan=False, allow_infinity=False))
def test_doubles_read_exactly_and_are_named_in_their_shortest_form(x):
    # the candle's time must be an integer, so a double there is named in the message
    screener = Screener(SPEC)
    text = '{"cmd":"feed","symbol":"AAA","candle":[%s,1,1,1,1]}' % repr(x)
    message = json.loads(screener.command(text))["error"]
    named = message.split("`")[1]
    assert float(named) == x and (named.startswith("-") == (str(x).startswith("-")))
