#!/usr/bin/env python3
"""Writes the check-value fixtures of this folder: sealed logbooks and copies of them that were
changed by other means than the program.

The check values are computed here a second time, independently of the C++ code, from the
documented form (see TripChain.h), so the tests also check the C++ chain against it. The
sealed.rtq and tamper_*.rtq files have the previous format (first form, no head); chain*.rtq
and the a*_*.rtq copies the current one (second form, events and head).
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
                       + stored(trip.get("delzeit", "")) + RS + stored(head) + RS + stored(head_value))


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


def write_logbook(name, trips, settings=SETTINGS):
    lines = (block("settings", (settings,)) + block("person", (PERSON,)) + block("car", (CAR,))
             + block("templates", (TEMPLATE,)) + block("voyages", [record(t) for t in trips]))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in lines))


def stamp(text):
    if not text:
        return 0
    d, t = text.split(" ")
    day, month, year = d.split(".")
    return int(year + month + day + t.replace(":", ""))


def event_text(ev):
    if ev["kind"] == "V":
        return "V %d-%d %d %s" % (ev["first"], ev["last"], ev["slot"], ev["time"])
    return "B %d %d %s" % (ev["first"], ev["slot"], ev["time"])


def slot_bytes(trips, events, k, limit=None):
    """What happened while trip k was the newest: deletions by time and number, then events."""
    items = []
    dels = [(stamp(t.get("delzeit", "")), j) for j, t in enumerate(trips, 1)
            if t["del"] == "1" and t.get("delkz") and int(t.get("delnach", "0") or 0) == k]
    for _, j in sorted(dels):
        items.append(stored(trips[j - 1]["delkz"]))
    for ev in events:
        if ev["slot"] == k:
            items.append(stored(event_text(ev)))
    if limit is not None:
        items = items[:limit]
    return b",".join(items)


def trip_value2(previous, slot, trip):
    content = US.join(stored(trip.get(name, "")) for name in FIELDS)
    return check_value(b"RTQ-FAHRT-2" + RS + stored(previous) + RS + slot + RS + content)


def head_value(trips, events, n, first_second, profmod, versiegelt="", limit=None):
    return check_value(b"RTQ-KOPF-1" + RS + str(n).encode() + RS + str(first_second).encode() + RS
                       + stored(trips[n - 1]["pz"]) + RS + slot_bytes(trips, events, n, limit) + RS
                       + profmod.encode() + RS + stored(versiegelt))


def seal2(trips, events=()):
    """Fills pz and delkz in the second form, as the program seals trips made with it."""
    previous = ""
    for k, t in enumerate(trips, 1):
        t["pz"] = trip_value2(previous, slot_bytes(trips, events, k - 1), t)
        previous = t["pz"]
        for j, d in enumerate(trips, 1):
            if d["del"] == "1" and int(d.get("delnach", "0") or 0) == k:
                d["delkz"] = deletion_value(d, t["id"], t["pz"])


def settings2(trips, events, profmod="0", first_second=1, versiegelt=""):
    line = SETTINGS.replace("profmod=0", "profmod=" + profmod)
    if versiegelt:
        line += "|versiegelt=" + versiegelt
    if events:
        line += "|ereignisse=" + "; ".join(event_text(ev) for ev in events)
    n = len(trips)
    return line + "|kettenkopf=%d %d %s" % (n, first_second,
                                            head_value(trips, events, n, first_second, profmod,
                                                       versiegelt))


def chain_trips():
    """Twelve trips of this version: an edit, a deletion, and a deletion after the newest trip."""
    days = ["02.02.2026", "03.02.2026", "04.02.2026", "05.02.2026", "06.02.2026", "03.02.2026",
            "09.02.2026", "10.02.2026", "11.02.2026", "12.02.2026", "13.02.2026", "16.02.2026"]
    trips = []
    for k, day in enumerate(days, 1):
        entered = "%s 18:%02d:00" % (day if k != 6 else "07.02.2026", k)
        if k == 6:
            entered = "07.02.2026 10:14:00"
        trips.append(new_trip(k, day, "08:00", "09:00", 20 + k, "Kunde %d" % k, entered))
    trips[10]["priv"] = "1"
    # Trip 2 edited as trip 6; trip 9 deleted while 11 was the newest; trip 4 after trip 12.
    trips[1].update({"del": "1", "delzeit": "07.02.2026 10:14:00", "delnach": "5"})
    trips[8].update({"del": "1", "delzeit": "13.02.2026 19:00:00", "delnach": "11"})
    trips[3].update({"del": "1", "delzeit": "17.02.2026 07:00:00", "delnach": "12"})
    seal2(trips)
    return trips


def older_trips():
    """Four trips of an older program sealed at its first save, one of them deleted back then,
    and two trips stored since."""
    trips = [new_trip(k, "0%d.01.2026" % k, "08:00", "09:00", 10 + k, "Alt %d" % k, "")
             for k in range(1, 5)]
    for t in trips:
        del t["erf"]
    trips[2].update({"del": "1", "delnach": "4"})
    trips.append(new_trip(5, "02.03.2026", "08:00", "09:00", 15, "Neu 5", "02.03.2026 18:00:00"))
    trips.append(new_trip(6, "03.03.2026", "08:00", "09:00", 16, "Neu 6", "03.03.2026 18:00:00"))
    events = [{"kind": "V", "first": 1, "last": 4, "slot": 4, "time": "01.03.2026 09:00:00"}]
    seal2(trips, events)
    return trips, events


def write_current():
    trips = chain_trips()
    write_logbook("chain.rtq", trips, settings2(trips, []))

    def changed(name, change, profmod="0", recompute_head=False):
        t = [dict(x) for x in chain_trips()]
        settings = settings2(t, [], profmod)
        change(t)
        if recompute_head:
            settings = settings2(t, [], profmod)
        write_logbook(name, t, settings)

    def values_removed_after_tenth(t):
        for x in t[10:]:
            x.pop("pz", None)
        for x in t:
            x.pop("delkz", None)
        t[10]["priv"] = "0"
    changed("a1_values_removed.rtq", values_removed_after_tenth)

    def from_trip_four(t):
        for x in t[3:]:
            x.pop("pz", None)
            x.pop("delkz", None)
        t[3]["entf"] = "99"
    changed("a1_from_trip4.rtq", from_trip_four)
    def last_three(t):
        for x in t[9:]:
            x.pop("pz")
    changed("b10_last_three.rtq", last_three)
    changed("a2_backdated.rtq", lambda t: t[6].update(
        {"del": "1", "delzeit": "08.02.2026 10:00:00", "delnach": "8"}))

    def undone(t):
        t[3]["del"] = "0"
        for name in ("delzeit", "delnach", "delkz"):
            t[3].pop(name)
    changed("a3_undone.rtq", undone)
    changed("a3_undone_head.rtq", undone, recompute_head=True)
    changed("a6_deleted.rtq", lambda t: t[4].update({"del": "1"}))

    # The mode: profmod=1 as sealed, 0 in the file.
    t = chain_trips()
    settings = settings2(t, [], "1")
    write_logbook("a5_mode.rtq", t, settings.replace("profmod=1", "profmod=0"))

    trips, events = older_trips()
    good = settings2(trips, events)
    write_logbook("chain_older.rtq", trips, good)
    write_logbook("a4_sealing_time.rtq", trips,
                  good.replace("V 1-4 4 01.03.2026", "V 1-4 4 04.01.2026"))
    write_logbook("a4_garbage.rtq", trips, good.replace("V 1-4 4 01.03.2026 09:00:00", "zz"))
    write_logbook("a4_removed.rtq", trips, good.replace(
        "|ereignisse=V 1-4 4 01.03.2026 09:00:00", ""))
    cut = [dict(x) for x in trips[:3]]
    write_logbook("a4_truncated.rtq", cut, settings2(cut, events))

    print("chain.rtq head:", settings2(chain_trips(), []).split("kettenkopf=")[1])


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

    write_current()


if __name__ == "__main__":
    main()
