"""The bundled demo runs a real scan and prints its matches and the raw response."""

import json

from quorva_screener import demo


def test_demo_prints_the_ranked_matches_and_the_response(capsys):
    demo.main()
    lines = capsys.readouterr().out.splitlines()
    result = json.loads(lines[-1])
    assert result["scanned"] == 30 and result["timeframe"] == "1d"
    scores = [m["score"] for m in result["matches"]]
    assert 0 < len(scores) <= 10 and scores == sorted(scores, reverse=True)
    rows = [line.split() for line in lines if line[:2].strip().isdigit()]
    assert [r[1] for r in rows] == [m["symbol"] for m in result["matches"]]
    for row, m in zip(rows, result["matches"]):
        v = m["values"]
        assert v["price.close"] > v["Sma(50)"] > v["prev(Sma(50),5)"] and v["Ema(20)"] > v["Sma(50)"]
        assert float(row[5]) == round(m["score"], 4)
