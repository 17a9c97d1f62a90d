#!/usr/bin/env python3
"""Checks the layers of the sources by their paths, without a build.

  check_layers.py SOURCE_DIR [--qt-headers DIR]              the project's sources
  check_layers.py SOURCE_DIR [--qt-headers DIR] --selftest   wrong includes in a made-up tree
                                                             are caught, right ones are not

A file's layer is its path, whatever target builds it: every file under src/core and tests/core,
and src/cli, reaches no Qt Gui, Widgets, PrintSupport or OpenGL header and no file of src/gui;
src/gui/widgets reaches no other GUI folder; the GUI folders do not depend on each other in a
circle. "Reaches" follows the project's own headers that a file includes, as far as they go, so
a core header used only from GUI code counts as core. Qt headers are looked up in the Qt
include folder (found by itself when not given), so <QColor> counts as Qt Gui just as
<QtGui/QColor> does.
"""
import glob
import os
import re
import shutil
import sys
import tempfile

FORBIDDEN_QT = ("QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL", "QtOpenGLWidgets")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def find_qt_headers(given):
    candidates = [given] if given else []
    candidates += sorted(glob.glob("/usr/include/*/qt6")) + ["/usr/include/qt6"]
    for c in candidates:
        if c and os.path.isdir(os.path.join(c, "QtCore")):
            return c
    return None


class Tree:
    def __init__(self, src, qt):
        self.src = os.path.realpath(src)
        self.qt = qt
        self.includes = {}

    def path(self, *parts):
        return os.path.join(self.src, *parts)

    def files_under(self, rel):
        top = self.path(rel)
        for folder, _dirs, names in os.walk(top):
            for n in sorted(names):
                if n.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, n)

    def roots_for(self, f):
        """The include roots the build gives a file, by where the file lies."""
        rel = os.path.relpath(f, self.src)
        roots = [os.path.dirname(f), self.path("src", "core")]
        if rel.startswith(os.path.join("tests", "")):
            roots.append(self.path("tests", "support"))
        if rel.startswith(os.path.join("src", "cli", "")):
            roots.append(self.path("src", "cli"))
        if rel.startswith(os.path.join("src", "gui", "")) or rel.startswith(
                os.path.join("tests", "gui", "")) or rel.startswith(
                os.path.join("tests", "support", "")):
            roots.append(self.path("src", "gui"))
        return roots

    def parsed(self, f):
        if f not in self.includes:
            try:
                text = open(f, encoding="utf-8", errors="replace").read()
            except OSError:
                text = ""
            self.includes[f] = INCLUDE.findall(text)
        return self.includes[f]

    def resolve(self, f, name):
        """A project include as a path; the GUI root counts too, so a wrong one is found."""
        for root in self.roots_for(f) + [self.path("src", "gui")]:
            p = os.path.realpath(os.path.join(root, name))
            if os.path.isfile(p):
                return p
        return None

    def qt_module(self, name):
        """The Qt module of an angle include, None when it is no Qt header."""
        first = name.split("/")[0]
        if first.startswith("Qt") and (first == name or "/" in name):
            return first
        if self.qt:
            for module in ("QtCore",) + FORBIDDEN_QT:
                if os.path.isfile(os.path.join(self.qt, module, name)):
                    return module
        return None

    def reach(self, f):
        """Every project file and Qt module a file reaches through project includes."""
        seen, modules, stack = set(), {}, [(f, [f])]
        while stack:
            cur, chain = stack.pop()
            if cur in seen:
                continue
            seen.add(cur)
            for kind, name in self.parsed(cur):
                if kind == "<":
                    m = self.qt_module(name)
                    if m and m not in modules:
                        modules[m] = chain + ["<%s>" % name]
                    continue
                p = self.resolve(cur, name)
                if p and p.startswith(self.src + os.sep):
                    stack.append((p, chain + [p]))
        return seen, modules

    def rel(self, p):
        return os.path.relpath(p, self.src) if p.startswith(self.src) else p


def check(tree):
    failures = []
    gui = tree.path("src", "gui") + os.sep
    widgets = tree.path("src", "gui", "widgets") + os.sep

    def show(chain):
        return " -> ".join(tree.rel(c) for c in chain)

    checked = 0
    for top in (os.path.join("src", "core"), os.path.join("tests", "core"),
                os.path.join("src", "cli")):
        for f in tree.files_under(top):
            checked += 1
            files, modules = tree.reach(f)
            for m in FORBIDDEN_QT:
                if m in modules:
                    failures.append("%s reaches %s: %s" % (tree.rel(f), m, show(modules[m])))
            for p in sorted(files):
                if p.startswith(gui):
                    failures.append("%s reaches %s" % (tree.rel(f), tree.rel(p)))
    for f in tree.files_under(os.path.join("src", "gui", "widgets")):
        checked += 1
        files, _ = tree.reach(f)
        for p in sorted(files):
            if p.startswith(gui) and not p.startswith(widgets):
                failures.append("%s reaches %s" % (tree.rel(f), tree.rel(p)))

    edges = {}
    for f in tree.files_under(os.path.join("src", "gui")):
        own = os.path.relpath(f, gui).split(os.sep)[0]
        for kind, name in tree.parsed(f):
            if kind != '"':
                continue
            p = tree.resolve(f, name)
            if p and p.startswith(gui):
                other = os.path.relpath(p, gui).split(os.sep)[0]
                if other not in (own, "widgets") and os.sep in os.path.relpath(p, gui):
                    edges.setdefault(own, set()).add(other)
    cycle = find_cycle(edges)
    if cycle:
        failures.append("GUI folders depend on each other in a circle: " + " -> ".join(cycle))
    return checked, failures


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


def run(src, qt):
    tree = Tree(src, qt)
    checked, failures = check(tree)
    if checked == 0:
        print("check_layers: no sources under %s" % src)
        return 1
    for f in failures:
        print(f)
    print("check_layers: %d files, %d problems" % (checked, len(failures)))
    return 1 if failures else 0


def selftest(qt):
    """A made-up tree with one wrong include of each kind the check must catch."""
    files = {
        "src/core/model/Fine.h": '#include <QString>\n#include <QtCore/QDate>\n',
        "src/core/model/Fine.cpp": '#include "model/Fine.h"\n',
        # a core header that only GUI code uses
        "src/core/look/Colour.h": '#include <QColor>\n',
        "src/gui/main/Window.cpp": '#include "look/Colour.h"\n#include <QWidget>\n',
        # a core test with a widget include
        "tests/core/model/FineTest.cpp": '#include "model/Fine.h"\n#include <QtWidgets/QWidget>\n',
        # a new core folder built as a library of its own, reaching GUI code through a header
        "src/core/extra/Extra.cpp": '#include "extra/Extra.h"\n',
        "src/core/extra/Extra.h": '#include "main/Window.h"\n',
        "src/gui/main/Window.h": '#include <QWidget>\n',
        "src/cli/Main.cpp": '#include "model/Fine.h"\n#include <QPrinter>\n',
    }
    expected = [
        "src/core/look/Colour.h reaches QtGui",
        "tests/core/model/FineTest.cpp reaches QtWidgets",
        "src/core/extra/Extra.cpp reaches src/gui/main/Window.h",
        "src/core/extra/Extra.h reaches QtWidgets",
        "src/cli/Main.cpp reaches QtPrintSupport",
    ]
    tmp = tempfile.mkdtemp()
    try:
        for rel, text in files.items():
            p = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as out:
                out.write(text)
        _checked, failures = check(Tree(tmp, qt))
    finally:
        shutil.rmtree(tmp)
    ok = True
    for e in expected:
        if not any(f.startswith(e) for f in failures):
            print("check_layers: not caught: " + e)
            ok = False
    for f in failures:
        if "model/Fine" in f.split(" reaches ")[0] and "FineTest" not in f:
            print("check_layers: a right include counts as wrong: " + f)
            ok = False
    if ok:
        print("check_layers: every wrong include of the made-up tree is caught")
    return 0 if ok else 1


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__)
        return 2
    src = args[0]
    qt = None
    if "--qt-headers" in args:
        qt = args[args.index("--qt-headers") + 1]
    qt = find_qt_headers(qt)
    if not qt:
        # Without the Qt headers <QColor> could not be told from <QDate>.
        print("check_layers: no Qt include folder found; give it with --qt-headers")
        return 1
    if "--selftest" in args:
        return selftest(qt)
    return run(src, qt)


if __name__ == "__main__":
    sys.exit(main())
