"""Indicator documentation rows, one module per family (see ``_schema``)."""
