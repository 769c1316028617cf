#!/usr/bin/python3
"""The list of bench_report drawn with ReportLab's canvas, for the comparison it prints.

The same rows (read from the benchmark's database), the same page: A4 with 10 mm margins,
a bold title at the top of each page, a bold city line opening each group, one line per
row with its number, client and amount (right-aligned, thousands separated, two
decimals), the group's sum under it, and "Page n of N" at each foot (the total filled in
at the end, as ReportLab's canvas does it: a form drawn on every page and made last). The
text is in the same face the report uses (Liberation Sans, embedded as a subset), and
pages are compressed, as in the report's PDF.

Prints "pages milliseconds" for the drawing and the saving of the file (the rows are read
before the clock starts, as the report's data set is).

Usage: reportlab_list.py DATABASE OUTPUT.pdf
"""

import sqlite3
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FONTS = "/usr/share/fonts/truetype/liberation/"
QUERY = "SELECT name, city, amount FROM sales ORDER BY city, id"


def main():
    database, output = sys.argv[1], sys.argv[2]
    pdfmetrics.registerFont(TTFont("Sans", FONTS + "LiberationSans-Regular.ttf"))
    pdfmetrics.registerFont(TTFont("Sans-Bold", FONTS + "LiberationSans-Bold.ttf"))
    rows = sqlite3.connect(database).execute(QUERY).fetchall()

    start = time.perf_counter()
    width, height = A4
    left, top, bottom = 10 * mm, height - 10 * mm, 10 * mm
    line = 5 * mm
    amount_right = left + 650 / 96 * 25.4 * mm
    c = canvas.Canvas(output, pagesize=A4, pageCompression=1)
    page = 0
    y = 0.0

    def start_page():
        nonlocal page, y
        page += 1
        c.setFont("Sans-Bold", 12)
        c.drawString(left, top - 12, "Sales by city, 01.01.2027")
        y = top - 10 * mm

    def end_page():
        c.setFont("Sans", 10)
        text = "Page %d of " % page
        c.drawString(left, bottom + 2, text)
        c.saveState()
        c.translate(left + c.stringWidth(text, "Sans", 10), bottom + 2)
        c.doForm("total")
        c.restoreState()
        c.showPage()

    def room(n):
        if y - n * line < bottom + line:
            end_page()
            start_page()

    start_page()
    city, total, number = None, 0.0, 0
    for name, row_city, amount in rows:
        if row_city != city:
            if city is not None:
                room(1)
                c.setFont("Sans", 10)
                c.drawRightString(amount_right, y - 10, "{:,.2f}".format(total))
                y -= line
            room(2)
            c.setFont("Sans-Bold", 10)
            c.drawString(left, y - 10, row_city)
            y -= line
            city, total = row_city, 0.0
        room(1)
        number += 1
        c.setFont("Sans", 10)
        c.drawString(left + 10 * mm, y - 10, "%d. %s" % (number, name))
        c.drawRightString(amount_right, y - 10, "{:,.2f}".format(amount))
        total += amount
        y -= line
    if city is not None:
        room(1)
        c.setFont("Sans", 10)
        c.drawRightString(amount_right, y - 10, "{:,.2f}".format(total))
    end_page()
    c.beginForm("total")
    c.setFont("Sans", 10)
    c.drawString(0, 0, str(page))
    c.endForm()
    c.save()
    print(page, "%.1f" % ((time.perf_counter() - start) * 1000))


if __name__ == "__main__":
    main()
