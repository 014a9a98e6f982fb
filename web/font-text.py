#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII and each other character
found in the given folders' text files (the game's data and code), to OUT, for
pyftsubset --text-file."""
import os
import sys

out, folders = sys.argv[1], sys.argv[2:]
chars = {chr(c) for c in range(0x20, 0x7F)}
for folder in folders:
    for root, _, files in os.walk(folder):
        for name in files:
            if not name.endswith((".json", ".txt", ".cpp", ".h")):
                continue
            with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                chars.update(c for c in f.read() if c.isprintable() and ord(c) >= 0x20)
text = "".join(sorted(chars))
tmp = out + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    f.write(text)
os.replace(tmp, out)
print(f"font-text: {len(text)} characters")
