#!/usr/bin/env python3
"""Writes the logbook fixtures of this folder.

The scrambling is written out here a second time, independently of the C++ code,
so that the tests reading these files also check the C++ scrambler against it.
Run it from any folder: python3 tests/data/logbook/make_fixtures.py
"""
import os

KEY = b"wegstrecken"
HERE = os.path.dirname(os.path.abspath(__file__))


def crypt_table(key):
    x = 0
    s = 0
    for c in key:
        x ^= c
        s += c
    b = (x ^ s) % 256
    used = [False] * 256
    table = [0] * 256
    p = 0
    for n in range(255, -1, -1):
        b = (b + key[p]) % 256
        p = (p + 1) % len(key)
        while used[b]:
            b = (b + 1) % 256
        table[n] = b
        used[b] = True
    return table


def trunc_mod(a, m):
    r = abs(a) % m
    return -r if a < 0 else r


def scramble(line, key=KEY):
    table = crypt_table(key)
    data = line.encode("cp1252")
    return bytes(trunc_mod(c + table[i % 256] - 32, 221) + 32 for i, c in enumerate(data))


def block(name, records, key=KEY):
    head = [b"", b"", scramble("[%s]" % name, key), b"", b""]
    return head + [scramble(r, key) for r in records] + head


SETTINGS = "profmod=0|beschreibung=Testbuch|diaetab=0|diaetabh=0|diaethber=0"
PERSON = "firma=Muster GmbH|vorname=Erika|nachname=Mustermann|plz=12345|ort=Köln|land=D|tel=0221 123"
CAR = "id=|anfkm=15000|ausgDat=01.02.2003|ausBeh=Köln|standard=0|kennzeichen=K-AB 123|zulDat=01.01.2003"
TEMPLATE = "id=Büro|abdat=00:00:00|abort=Köln|abzeit=|andat=00:00:00|anort=Bonn|anzeit=|priv=0|entf=30|zweck=Kunde"


def trip(id_, abdat="05.11.2007", zweck="Kunde", dele="0"):
    return ("id=%s|abdat=%s|abort=Köln|abzeit=08:15|andat=05.11.2007|anort=Bonn|anzeit=09:00"
            "|priv=0|entf=30|zweck=%s|del=%s" % (id_, abdat, zweck, dele))


def logbook(settings=(SETTINGS,), person=(PERSON,), car=(CAR,), templates=(TEMPLATE,),
            trips=(trip(1), trip(2)), key=KEY):
    lines = (block("settings", settings, key) + block("person", person, key)
             + block("car", car, key) + block("templates", templates, key)
             + block("voyages", trips, key))
    return b"".join(l + b"\r\n" for l in lines)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    good = logbook()
    # Older files: two-digit years, a date followed by a time, an ID with leading zeros.
    write("valid_old_dates.rtq", logbook(trips=(
        trip("001", abdat="05.03.07 12:00"), trip("002", abdat="05.03.95"))))
    write("renumbered.rtq", logbook(trips=(trip(5), trip(3), trip(-2))))

    write("broken_empty.rtq", b"")
    write("broken_binary.rtq", bytes((i * 37 + 11) % 256 for i in range(600)))
    write("broken_truncated.rtq", good[:len(good) // 3])
    # The writer stopped inside the second trip: [voyages] stands only once.
    write("broken_half_written.rtq", good[:good.index(scramble(trip(2))) + 20])
    write("broken_wrong_key.rtq", logbook(key=b"falscherkey"))
    write("broken_huge_line.rtq", logbook(trips=(trip(1, zweck="x" * 600000),)))
    write("broken_missing_field.rtq", logbook(trips=(trip(1).replace("|zweck=Kunde", ""),)))
    write("broken_missing_record.rtq", logbook(car=()))
    write("broken_bad_date.rtq", logbook(trips=(trip(1, abdat="31.02.2007"),)))
    write("broken_empty_date.rtq", logbook(trips=(trip(1, abdat=""),)))
    write("broken_id_range.rtq", logbook(trips=(trip(1), trip(40000))))
    write("broken_id_text.rtq", logbook(trips=(trip("eins"),)))
    write("broken_duplicate_id.rtq", logbook(trips=(trip(1), trip(2), trip("02"))))
    write("broken_duplicate_template.rtq", logbook(templates=(TEMPLATE, TEMPLATE)))
    write("broken_settings_number.rtq", logbook(settings=(SETTINGS.replace("diaetab=0", "diaetab=viel"),)))
    write("broken_template_date.rtq", logbook(templates=(TEMPLATE.replace("abdat=00:00:00", "abdat=gestern"),)))


if __name__ == "__main__":
    main()
