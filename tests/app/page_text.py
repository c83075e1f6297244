"""Reads a page on standard input as an HTML parser does and prints its text
as UTF-8: the character data with every reference resolved, tags left out.
Fails on a page that is not pure ASCII."""
import sys
from html.parser import HTMLParser


class PageText(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []

    def handle_data(self, data):
        self.parts.append(data)


parser = PageText()
parser.feed(sys.stdin.buffer.read().decode("ascii"))
parser.close()
sys.stdout.buffer.write("".join(parser.parts).encode("utf-8"))
