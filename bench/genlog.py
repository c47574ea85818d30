#!/usr/bin/env python3
"""Writes a made-up station log for timing morvak.

    genlog.py LAYOUT QSOS [--seed N] [--out FILE]

LAYOUT is LOG-EQF, CT or K1EA: the QSO lines put every field at the columns
that morvak's preset of that name reads. Between the QSOs come the page
headings, column headings, separator lines, blank lines and totals that such
a log carries. The call signs are fictional (a real prefix, the digit 9 or 0
and a random suffix), the dates run forward from 1990, and the same layout,
count and seed always give the same file, byte for byte, on any Python 3.
"""

import argparse
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
PREFIXES = ["LA", "LB", "OZ", "SM", "OH", "DL", "DK", "G", "M", "F", "EA", "I",
            "PA", "ON", "OK", "SP", "HA", "YO", "LZ", "UA", "UR", "ES", "YL",
            "LY", "TF", "OY", "K", "W", "N", "AA", "VE", "JA", "VK", "ZL",
            "PY", "LU", "ZS", "CE", "4X", "9A"]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# Band in metres, a typical frequency in kHz for CW and for phone.
BANDS = [(160, 1825, 1845), (80, 3525, 3750), (40, 7012, 7075),
         (30, 10110, 10140), (20, 14025, 14195), (17, 18080, 18130),
         (15, 21025, 21250), (12, 24900, 24950), (10, 28025, 28495),
         (6, 50090, 50150), (2, 144050, 144300)]
MODES = ["CW", "CW", "SSB", "SSB", "SSB", "RTTY", "FM", "PSK"]
REMARKS = ["tnx fer call", "first QSO", "QRP 5 W", "Es opening", "tropo",
           "new one", "pse QSL via buro", "nice signal", "", "", "", "", ""]


class Rng:
    """splitmix64: the same numbers on every Python, unlike `random`."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, seq):
        return seq[self.below(len(seq))]


class Clock:
    """Date and time of the next QSO: mostly a few minutes apart, now and
    then hours or weeks later; past 1999 the two-digit year goes on 00, 01."""

    def __init__(self):
        self.year, self.month, self.day, self.minute = 1990, 0, 1, 0

    def advance(self, rng):
        r = rng.below(1000)
        if r < 980:
            self.minute += 1 + rng.below(12)
        elif r < 998:
            self.minute += 60 * (1 + rng.below(10))
        else:
            self.day += 1 + rng.below(20)
        while self.minute >= 24 * 60:
            self.minute -= 24 * 60
            self.day += 1
        while self.day > MONTH_DAYS[self.month]:
            self.day -= MONTH_DAYS[self.month]
            self.month += 1
            if self.month == 12:
                self.month = 0
                self.year += 1

    def fields(self):
        return (self.day, MONTHS[self.month], self.year % 100,
                self.minute // 60, self.minute % 60)


def call_sign(rng):
    suffix = "".join(rng.pick(LETTERS) for _ in range(1 + rng.below(3)))
    call = rng.pick(PREFIXES) + rng.pick("90") + suffix
    r = rng.below(100)
    if r == 0:
        call += "/P"   # portable: no call sign to morvak, a line to skip
    elif r == 1:
        call = rng.pick(PREFIXES) + "/" + call
    return call


def report(rng, mode):
    readability = "5" if rng.below(4) else rng.pick("34")
    strength = str(9 - rng.below(5))
    if mode in ("SSB", "FM"):
        return readability + strength
    return readability + strength + "9"


class LogEqf:
    """Columns: day 0-1, month 2-4, year 6-7, hour 9-10, minute 12-13,
    call 15-25, frequency 26-32, mode 33-37, report 38-41; CR LF line ends."""

    newline = "\r\n"
    per_page = 40

    def __init__(self, station):
        self.station = station

    def heading(self, page):
        return [f"LOG-EQF  Station log of {self.station}          page {page}", "",
                "Date     UTC   Call       Freq   Mode Rpt  Remarks",
                "-------- ----- ---------- ------ ---- ---  ---------------"]

    def page_end(self):
        return ["-------- ----- ---------- ------ ---- ---  ---------------"]

    def qso(self, n, rng, clock, call):
        day, mon, yr, hr, mi = clock.fields()
        band, cw, phone = rng.pick(BANDS)
        mode = rng.pick(MODES)
        khz = (cw if mode in ("CW", "RTTY", "PSK") else phone) + rng.below(20)
        frq = f"{khz // 1000}.{khz % 1000:03d}"
        remark = rng.pick(REMARKS)
        return (f"{day:02d}{mon} {yr:02d} {hr:02d}:{mi:02d} {call:<10.10} {frq:<7.7}"
                f"{mode:<5.5}{report(rng, mode):<5}{remark:<15}")

    def totals(self, n):
        return [f"Total: {n} QSOs"]


class Ct:
    """Columns: number 0-2, day 4-5, month 7-9, year 11-12, time 15-18,
    band 28-34, call 35-46, report 47-51 (the mode is not in the log)."""

    newline = "\n"
    per_page = 0

    def __init__(self, station):
        self.station = station

    def heading(self, page):
        return [f"CT  contest log  {self.station}  CQ WW DX SSB", "",
                "NR  DATE      TIME         BAND   CALL          RST  ZN",
                "--- --------- ----         ----   ----------    ---  --"]

    def page_end(self):
        return []

    def qso(self, n, rng, clock, call):
        day, mon, yr, hr, mi = clock.fields()
        band = rng.pick(BANDS)[0]
        zone = 1 + rng.below(40)
        return (f"{n % 1000:3d} {day:02d}-{mon}-{yr:02d}  {hr:02d}{mi:02d}          "
                f"{band:3d}   {call:<12.12}{report(rng, 'SSB'):<5}{zone:02d}")

    def totals(self, n):
        return ["--- --------- ----         ----   ----------    ---  --",
                f"QSOs: {n}", ""]


class K1ea:
    """Columns: number 0-1, day 3-4, month 6-8, year 10-11, time 14-17,
    mode 20-25, band 33-36, call 38-49, report 51-53."""

    newline = "\n"
    per_page = 50

    def __init__(self, station):
        self.station = station

    def heading(self, page):
        return [f"K1EA CT ver 9  CQ WW DX  {self.station}                      Page {page}", "",
                "NR DATE       TIME  MODE         BAND CALL          SENT  RCVD",
                "-- ---------  ----  ----         ---- ------------  ----  ----"]

    def page_end(self):
        return ["", ""]

    def qso(self, n, rng, clock, call):
        day, mon, yr, hr, mi = clock.fields()
        band = rng.pick(BANDS)[0]
        mode = rng.pick(["CW", "CW", "CW", "SSB", "RTTY"])
        zone = 1 + rng.below(40)
        return (f"{n % 100:2d} {day:02d}-{mon}-{yr:02d}  {hr:02d}{mi:02d}  {mode:<6.6}"
                f"       {band:4d} {call:<12.12} {report(rng, mode):<5} {zone:02d}")

    def totals(self, n):
        return ["-- ---------  ----  ----         ---- ------------  ----  ----",
                f"Total QSOs: {n}"]


LAYOUTS = {"LOG-EQF": LogEqf, "CT": Ct, "K1EA": K1ea}


def write_log(out, layout, qsos, seed):
    rng = Rng(seed)
    fmt = LAYOUTS[layout]("LA9XYZ")
    clock = Clock()
    nl = fmt.newline
    buf = []
    page = 1
    buf.extend(fmt.heading(page))
    on_page = 0
    for n in range(1, qsos + 1):
        if fmt.per_page and on_page == fmt.per_page:
            buf.extend(fmt.page_end())
            page += 1
            buf.extend(fmt.heading(page))
            on_page = 0
        clock.advance(rng)
        buf.append(fmt.qso(n, rng, clock, call_sign(rng)))
        on_page += 1
        if len(buf) >= 4096:
            out.write(nl.join(buf) + nl)
            buf.clear()
    buf.extend(fmt.totals(qsos))
    out.write(nl.join(buf) + nl)


def main():
    ap = argparse.ArgumentParser(description="Write a made-up station log.")
    ap.add_argument("layout", choices=sorted(LAYOUTS))
    ap.add_argument("qsos", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out", default="-")
    args = ap.parse_args()
    if args.qsos < 0:
        ap.error("the number of QSOs cannot be negative")
    if args.out == "-":
        out = open(sys.stdout.fileno(), "w", encoding="latin-1", newline="", closefd=False)
    else:
        out = open(args.out, "w", encoding="latin-1", newline="")
    with out:
        write_log(out, args.layout, args.qsos, args.seed)


if __name__ == "__main__":
    main()
