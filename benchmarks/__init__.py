"""Benchmarks of quorva_screener against its peers; run with `python -m benchmarks`."""
