#!/usr/bin/env python3
"""Reads a readings file with Python's csv module and prints it as JSON:
the header, the rows, and each row's time in milliseconds since the epoch."""
import csv
import json
import sys
from datetime import datetime

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    reader = csv.reader(f, strict=True)
    rows = list(reader)
header, body = rows[0], rows[1:]
times = [datetime.fromisoformat(r[0]).timestamp() * 1000.0 for r in body]
json.dump({"header": header, "rows": body, "ms": times}, sys.stdout)
