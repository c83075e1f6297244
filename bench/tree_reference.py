#!/usr/bin/env python3
"""The yardstick for bench_cli tree: mirror a tree of text files, each escaped.

Every file SOURCE/REL/NAME becomes TARGET/REL/NAME.txt, its folders made as
needed.

usage: tree_reference.py SOURCE TARGET
"""
import html
import os
import sys


def main():
    source, target = sys.argv[1:3]
    for folder, _, names in os.walk(source):
        out = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(out, exist_ok=True)
        for name in names:
            with open(os.path.join(folder, name), encoding="latin-1") as f:
                text = f.read()
            with open(os.path.join(out, name + ".txt"), "w", encoding="latin-1") as f:
                f.write(html.escape(text))


if __name__ == "__main__":
    main()
