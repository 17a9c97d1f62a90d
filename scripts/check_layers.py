#!/usr/bin/env python3
"""Checks the layers of the build from what the compiler really read.

  check_layers.py BUILD_DIR SOURCE_DIR            every object of the last build
  check_layers.py BUILD_DIR SOURCE_DIR --selftest a core file with a widget include is caught

Rules: the core (src/core) and rutavo-cli reach no Qt Gui, Widgets or PrintSupport header and
no file of src/gui; the shared widget helpers (src/gui/widgets) reach no other GUI folder; the
GUI folders do not depend on each other in a circle. The dependency lists come from Ninja
(`ninja -t deps`), so an include through another header counts as well.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

GUI_QT = ("/QtGui/", "/QtWidgets/", "/QtPrintSupport/", "/QtOpenGL/")
SKIP = 77


def layer_of(obj):
    if "/rutavo_core.dir/" in obj or obj.startswith("CMakeFiles/rutavo_core.dir/"):
        return "core"
    if "/rutavo-cli.dir/" in obj:
        return "cli"
    if "/rutavo_widgets.dir/" in obj:
        return "widgets"
    if "/rutavo_gui.dir/" in obj:
        return "gui"
    return None


def violations(layer, deps, src):
    gui_root = os.path.join(src, "src", "gui") + os.sep
    found = []
    for d in deps:
        if layer in ("core", "cli"):
            if any(q in d for q in GUI_QT):
                found.append(d)
            elif d.startswith(gui_root):
                found.append(d)
        elif layer == "widgets":
            if d.startswith(gui_root) and not d.startswith(gui_root + "widgets" + os.sep):
                found.append(d)
    return found


def read_deps(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    objects = {}
    current = None
    for line in out.stdout.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = line.split(":")[0]
            objects[current] = []
        elif current is not None:
            objects[current].append(os.path.realpath(line.strip()))
    return objects


def gui_folder(path, src):
    rel = os.path.relpath(path, os.path.join(src, "src", "gui"))
    return None if rel.startswith("..") else rel.split(os.sep)[0]


def find_cycle(edges):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                c = visit(m)
                if c:
                    return c
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            c = visit(n)
            if c:
                return c
    return None


def check_build(build, src):
    objects = read_deps(build)
    if objects is None:
        print("check_layers: no Ninja dependency log in %s; nothing checked" % build)
        return SKIP
    src = os.path.realpath(src)
    failures = []
    edges = {}
    checked = 0
    for obj, deps in objects.items():
        layer = layer_of(obj)
        if layer is None:
            continue
        checked += 1
        for d in violations(layer, deps, src):
            failures.append("%s (%s) reaches %s" % (obj, layer, d))
        if layer == "gui" and deps:
            own = gui_folder(deps[0], src)
            for d in deps[1:]:
                other = gui_folder(d, src)
                if own and other and other != own and other != "widgets":
                    edges.setdefault(own, set()).add(other)
    if checked == 0:
        print("check_layers: the build has no objects yet")
        return 1
    cycle = find_cycle(edges)
    if cycle:
        failures.append("GUI folders depend on each other in a circle: " + " -> ".join(cycle))
    for f in failures:
        print(f)
    print("check_layers: %d objects, %d problems" % (checked, len(failures)))
    return 1 if failures else 0


def selftest(build, src):
    """Compiles a core file that includes a widget header and expects the check to name it."""
    try:
        commands = json.load(open(os.path.join(build, "compile_commands.json")))
    except OSError:
        print("check_layers: no compile_commands.json")
        return SKIP
    core = [c for c in commands if os.sep + os.path.join("src", "core") + os.sep in c["file"]]
    if not core:
        print("check_layers: no core file in compile_commands.json")
        return 1
    entry = core[0]
    args = entry.get("arguments") or shlex.split(entry["command"])
    compiler = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == entry["file"]:
            continue
        compiler.append(a)

    def reached(text):
        with tempfile.TemporaryDirectory() as tmp:
            probe = os.path.join(tmp, "Probe.cpp")
            with open(probe, "w") as f:
                f.write(text)
            out = subprocess.run(compiler + ["-M", probe], cwd=entry["directory"],
                                 capture_output=True, text=True)
        if out.returncode != 0:
            print("check_layers: the probe did not compile:\n" + out.stderr)
            return None
        deps = [os.path.realpath(d) for d in out.stdout.replace("\\\n", " ").split()[1:]]
        return violations("core", deps, os.path.realpath(src))

    clean = reached('#include "model/Fahrten.h"\n')
    wrong = reached('#include "model/Fahrten.h"\n#include <QtWidgets/QWidget>\n')
    if clean is None or wrong is None:
        return 1
    if clean:
        print("check_layers: a plain core include counts as a violation: " + clean[0])
        return 1
    if not wrong:
        print("check_layers: a widget include in the core went unnoticed")
        return 1
    print("check_layers: a widget include in the core is caught: " + wrong[0])
    return 0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    build, src = sys.argv[1], sys.argv[2]
    if "--selftest" in sys.argv[3:]:
        return selftest(build, src)
    return check_build(build, src)


if __name__ == "__main__":
    sys.exit(main())
