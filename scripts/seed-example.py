#!/usr/bin/env python3
"""Writes examples/trade/sqlite.db: the example's tables, as the engine creates them from
tables.ini, filled with a few customers, orders and dictionary rows, two customers with a
photo and one with a stored contract, so that a new user sees every feature with data.

Usage: python3 scripts/seed-example.py [OUTPUT]   (default: examples/trade/sqlite.db)
"""
import os
import sqlite3
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = os.path.join(HERE, "..", "examples", "trade", "sqlite.db")

# The statements the engine writes for examples/trade/tables.ini.
TABLES = [
    "CREATE TABLE [Countries] (id INTEGER PRIMARY KEY ASC, [name] TEXT)",
    "CREATE TABLE [Cities] (id INTEGER PRIMARY KEY ASC, [name] TEXT, [id_Countries] "
    "INTEGER)",
    "CREATE TABLE [Products] (id INTEGER PRIMARY KEY ASC, [name] TEXT, [price] REAL)",
    "CREATE TABLE [Customers] (id INTEGER PRIMARY KEY ASC, [name] TEXT, [phone] TEXT, "
    "[id_Cities] INTEGER, [birthday] TEXT, [call_time] TEXT, [created] TEXT, [vip] "
    "INTEGER, [discount] REAL, [photo] BLOB, [photo_filename] TEXT, [contract] BLOB, "
    "[contract_filename] TEXT, [notes] TEXT, [record_count] INTEGER)",
    "CREATE TABLE [Orders] (id INTEGER PRIMARY KEY ASC, [id_Customers] INTEGER NOT "
    "NULL, [id_Products] INTEGER, [date] TEXT, [qty] INTEGER, [price] REAL, [paid] "
    "INTEGER, FOREIGN KEY(id_Customers) REFERENCES Customers(id) ON DELETE CASCADE)",
]


def png(width, height, top, bottom, initial):
    """A small portrait: a vertical gradient with a light disc for a face and a letter-like
    bar, written as a PNG without any imaging library."""
    rows = []
    cx, cy, r = width / 2, height * 0.42, width * 0.28
    for y in range(height):
        t = y / (height - 1)
        base = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        row = bytearray([0])
        for x in range(width):
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
            shoulders = y > height * 0.72 and abs(x - cx) < width * (0.12 + (y / height - 0.72))
            if inside or shoulders:
                row += bytes(initial)
            else:
                row += bytes(base)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw)
            + chunk(b"IEND", b""))


def stored(date, time="00:00:00"):
    return f"{date} {time}.000"


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else DEFAULT)
    if os.path.exists(out):
        os.remove(out)
    db = sqlite3.connect(out)
    db.execute("PRAGMA foreign_keys=ON")
    for statement in TABLES:
        db.execute(statement)

    countries = ["Germany", "France", "РОССИЯ"]
    db.executemany("INSERT INTO Countries (name) VALUES (?)", [(c,) for c in countries])
    cities = [("Berlin", 1), ("Hamburg", 1), ("Lyon", 2), ("Paris", 2), ("МОСКВА", 3)]
    db.executemany("INSERT INTO Cities (name, id_Countries) VALUES (?, ?)", cities)
    products = [("Desk lamp", 24.5), ("Office chair", 149.0), ("Paper, 500 sheets", 4.2),
                ("Printer toner", 61.5), ("Whiteboard", 89.9)]
    db.executemany("INSERT INTO Products (name, price) VALUES (?, ?)", products)

    contract = ("Supply contract No. 1001\n\nBaker & Sons agree to buy office supplies "
                "at the prices of the current price list.\n").encode("utf-8")
    customers = [
        ("Baker & Sons", "+49 (301) 234-56-78", 1, stored("1971-03-14"),
         stored("1899-12-30", "10:30:00"), stored("2024-01-15", "09:12:00"), 1, 5.0,
         png(192, 240, (60, 90, 140), (150, 180, 220), (235, 205, 180)), "baker.png",
         contract, "contract-1001.txt", "Prefers delivery before noon.", 1000),
        ("Bakewell Café", "+33 (472) 110-22-33", 3, stored("1985-07-02"), None,
         stored("2024-02-03", "14:40:00"), 0, 0.0, None, None, None, None, None, 1001),
        ("Carter Office Supply", "+49 (402) 345-67-89", 2, None,
         stored("1899-12-30", "15:00:00"), stored("2024-03-21", "11:05:00"), 1, 7.5,
         png(192, 240, (120, 60, 60), (220, 170, 150), (245, 225, 200)), "carter.png",
         None, None, "Invoices go to the head office.", 1002),
        ("Dupont et Fils", "+33 (145) 678-90-00", 4, stored("1990-11-30"), None,
         stored("2024-04-09", "16:20:00"), 0, 2.5, None, None, None, None, None, 1003),
        ("ИВАНОВ И ПАРТНЁРЫ", "+49 (301) 555-01-02", 5, stored("1968-05-09"), None,
         stored("2024-05-17", "10:00:00"), 1, 10.0, None, None, None, None,
         "ПОСТОЯННЫЙ КЛИЕНТ.", 1004),
        ("Evans Print Shop", "+49 (301) 987-65-43", 1, None, None,
         stored("2024-06-28", "08:45:00"), 0, None, None, None, None, None, None, 1005),
    ]
    db.executemany(
        "INSERT INTO Customers (name, phone, id_Cities, birthday, call_time, created, vip, "
        "discount, photo, photo_filename, contract, contract_filename, notes, record_count) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", customers)
    orders = [
        (1, 1, "2024-05-02", 4, 24.5, 1), (1, 3, "2024-05-02", 20, 4.2, 1),
        (1, 4, "2024-06-11", 2, 61.5, 0), (2, 2, "2024-03-05", 1, 149.0, 1),
        (3, 5, "2024-04-18", 3, 89.9, 1), (3, 3, "2024-07-01", 50, 4.0, 0),
        (4, 1, "2024-05-20", 6, 23.0, 1), (5, 2, "2024-06-03", 8, 140.0, 0),
        (5, 4, "2024-06-03", 5, 61.5, 0), (6, 3, "2024-07-12", 10, 4.2, 1),
    ]
    db.executemany(
        "INSERT INTO Orders (id_Customers, id_Products, date, qty, price, paid) "
        "VALUES (?, ?, ?, ?, ?, ?)", [(c, p, stored(d), q, pr, pa) for c, p, d, q, pr, pa in orders])
    db.commit()
    db.execute("VACUUM")
    db.close()
    print(out)


if __name__ == "__main__":
    main()
