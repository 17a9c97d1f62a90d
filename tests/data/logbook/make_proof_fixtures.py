#!/usr/bin/env python3
"""Writes the check-value fixtures of this folder: a sealed logbook and copies of it that were
changed by other means than the program.

The check values are computed here a second time, independently of the C++ code, from the
documented form (see TripChain.h), so the tests also check the C++ chain against it.
Run it from any folder: python3 tests/data/logbook/make_proof_fixtures.py
"""
import hashlib
import os

from make_fixtures import CAR, PERSON, SETTINGS, TEMPLATE, HERE, block, scramble

RS = b"\x1e"
US = b"\x1f"


def stored(text):
    out = bytearray()
    for b in text.encode("cp1252", errors="replace"):
        if b == ord("|"):
            b = ord(",")
        elif b < 32:
            b = 32
        elif b >= 253:
            b -= 221
        out.append(b)
    return bytes(out)


def check_value(data):
    return hashlib.sha256(data).hexdigest()[:16].upper()


FIELDS = ("id", "abdat", "abzeit", "andat", "anzeit", "abort", "anort", "priv", "entf", "zweck", "erf")


def trip_value(previous, deletions, trip):
    content = US.join(stored(trip.get(name, "")) for name in FIELDS)
    return check_value(b"RTQ-FAHRT-1" + RS + stored(previous) + RS + deletions + RS + content)


def deletion_value(trip, head, head_value):
    return check_value(b"RTQ-LOESCHUNG-1" + RS + stored(trip["id"]) + RS + stored(trip["pz"]) + RS
                       + stored(trip["delzeit"]) + RS + stored(head) + RS + stored(head_value))


def seal(trips):
    """Fills pz and delkz as the program does; trips are dicts in file order."""
    by_head = {}
    for j, t in enumerate(trips, 1):
        if t["del"] == "1":
            by_head.setdefault(int(t["delnach"]), []).append(j)
    previous = ""
    for k, t in enumerate(trips, 1):
        deletions = b",".join(stored(trips[j - 1]["delkz"]) for j in by_head.get(k - 1, []))
        t["pz"] = trip_value(previous, deletions, t)
        previous = t["pz"]
        for j in by_head.get(k, []):
            trips[j - 1]["delkz"] = deletion_value(trips[j - 1], t["id"], t["pz"])


ORDER = ("id", "abdat", "abort", "abzeit", "andat", "anort", "anzeit", "priv", "entf", "zweck", "del",
         "erf", "delzeit", "delnach", "pz", "delkz")


def record(trip):
    return "|".join("%s=%s" % (name, trip[name]) for name in ORDER if name in trip)


def new_trip(id_, day, dep, arr, entf, zweck, erf, orte=("Köln", "Bonn")):
    return {"id": str(id_), "abdat": day, "abort": orte[0], "abzeit": dep, "andat": day,
            "anort": orte[1], "anzeit": arr, "priv": "0", "entf": str(entf), "zweck": zweck,
            "del": "0", "erf": erf}


def sealed_trips():
    trips = [
        new_trip(1, "02.02.2026", "08:00", "08:40", 30, "Kunde Alpha", "02.02.2026 18:00:00"),
        new_trip(2, "03.02.2026", "09:00", "10:00", 55, "Lieferung", "03.02.2026 10:10:00"),
        new_trip(3, "04.02.2026", "07:30", "08:15", 42, "Baustelle", "04.02.2026 19:00:00"),
        new_trip(4, "05.02.2026", "13:00", "14:00", 61, "Messe", "05.02.2026 20:00:00"),
        new_trip(5, "06.02.2026", "08:00", "09:00", 12, "Bank", "06.02.2026 09:30:00"),
        # Trip 2 edited on 07.02.2026: deleted and stored again as trip 6 at the same moment.
        new_trip(6, "03.02.2026", "09:00", "10:00", 57, "Lieferung", "07.02.2026 10:14:00"),
        new_trip(7, "07.02.2026", "15:00", "15:30", 18, "Post", "07.02.2026 16:00:00"),
    ]
    trips[1].update({"del": "1", "delzeit": "07.02.2026 10:14:00", "delnach": "5"})
    seal(trips)
    return trips


def write_logbook(name, trips):
    lines = (block("settings", (SETTINGS,)) + block("person", (PERSON,)) + block("car", (CAR,))
             + block("templates", (TEMPLATE,)) + block("voyages", [record(t) for t in trips]))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in lines))


def main():
    good = sealed_trips()
    write_logbook("sealed.rtq", good)

    def changed(name, change):
        trips = [dict(t) for t in sealed_trips()]
        trips = change(trips) or trips
        write_logbook(name, trips)

    changed("tamper_distance.rtq", lambda t: t[2].update({"entf": "420"}))
    changed("tamper_removed.rtq", lambda t: t[:3] + t[4:])
    changed("tamper_swapped.rtq", lambda t: t[:2] + [t[3], t[2]] + t[4:])
    changed("tamper_undeleted.rtq", lambda t: t[1].update({"del": "0"}))
    changed("tamper_entry_time.rtq", lambda t: t[3].update({"erf": "05.02.2026 14:05:00"}))
    changed("tamper_antedated.rtq", lambda t: t[1].update({"delzeit": "03.02.2026 10:14:00"}))

    def recomputed(trips):
        trips[2]["entf"] = "24"
        trips[2]["pz"] = trip_value(trips[1]["pz"], b"", trips[2])
    changed("tamper_recomputed.rtq", recomputed)


if __name__ == "__main__":
    main()
