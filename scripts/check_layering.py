#!/usr/bin/env python3
"""Fails when a source folder includes an implementation header of a folder above it.

The folders, lowest first: runtime foundation rules engine ui table hud meta dailydeal content
services devtools app. A file may include the standard library and the Debian packages, anything in
its own folder and the folders below it, and, from a folder above, only a header that is safe to see
from below:

  - it is header-only: no .cpp of the same name beside it, so the lower library never has to link
    the higher one;
  - it is an interface, named I<Upper>...h (the abstract service and the least implementation kept
    beside it until the real one lands), or a plain-record header: value types and enumerations
    only, which in this code means no `virtual` or `override`, no coroutine, and no static or
    thread-local state that is not const (services, their stand-ins and components always have one
    of those);
  - and every header it includes is, by the same rules, one the includer could include itself.

runtime/ is the engine layer and knows nothing of the game: it includes runtime/ only. devtools/,
app/, bench/ and fuzz/ put the whole program together and include anything. A test under
tests/<folder>/ builds against that folder's library alone, so it obeys its folder's rule; it may
also include test support under tests/ of its folder or a lower one, and the header-only test
doubles named Fake<Upper>...h that sit beside the interfaces they stand in for.

Usage: check_layering.py [ROOT]   (the repository root; the script's parent folder by default)
Prints file:line and the rule broken for each offending include; exits 1 when there is one."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpp_lexer  # noqa: E402

ORDER = "runtime foundation rules engine ui table hud meta dailydeal content services devtools app".split()
RANK = {folder: rank for rank, folder in enumerate(ORDER)}
# Folders that put the program together and may include anything.
COMPOSITION = {"devtools", "app", "bench", "fuzz"}
SCANNED = ORDER + ["tests", "bench", "fuzz"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")

INTERFACE_NAME = re.compile(r"I[A-Z]\w*\.h$")
TEST_DOUBLE_NAME = re.compile(r"Fake[A-Z]\w*\.h$")


class Checker:
    def __init__(self, root):
        self.root = root
        self._includes = {}
        self._plain = {}  # header: its first implementation marker, or None

    # --- where a file belongs -------------------------------------------------------------------

    @staticmethod
    def folder_of(rel):
        return rel.split("/", 1)[0]

    def context_of(self, rel):
        """(layer folder whose rule applies or None for anything goes, is a test)."""
        top = self.folder_of(rel)
        if top == "tests":
            parts = rel.split("/")
            layer = parts[1] if len(parts) > 2 else None
            return (layer if layer in RANK and layer not in COMPOSITION else None), True
        if top in COMPOSITION or top not in RANK:
            return None, False
        return top, False

    # --- reading ----------------------------------------------------------------------------------

    def includes(self, rel):
        if rel not in self._includes:
            text = cpp_lexer.read_text(os.path.join(self.root, rel))
            self._includes[rel] = cpp_lexer.includes_in(text)
        return self._includes[rel]

    def exists(self, rel):
        return os.path.isfile(os.path.join(self.root, rel))

    def resolve(self, includer, path, quoted):
        """The repository path an include names, as the build's include folders find it, or None
        for a header from outside the repository."""
        candidates = []
        if quoted:
            candidates.append(os.path.normpath(os.path.join(os.path.dirname(includer), path)))
        if self.folder_of(includer) == "tests":
            candidates.append("tests/" + path)
            parts = includer.split("/")
            if len(parts) > 2:
                candidates.append("tests/" + parts[1] + "/" + path)
        candidates.append(os.path.normpath(path))
        for candidate in candidates:
            if not candidate.startswith("..") and self.exists(candidate):
                return candidate
        return None

    # --- what may be seen from below --------------------------------------------------------------

    def implementation_marker(self, rel):
        """The first thing that makes a header more than plain records, as (line, text), or None."""
        if rel not in self._plain:
            self._plain[rel] = self._find_marker(rel)
        return self._plain[rel]

    def _find_marker(self, rel):
        tokens = cpp_lexer.read(os.path.join(self.root, rel))
        text = tokens.text
        for i, t in enumerate(text):
            if t in ("virtual", "override", "co_await", "co_return", "co_yield", "thread_local"):
                return tokens.line[i], t
            if t == "static":
                # A static data member or local variable, not a function: the declaration reaches
                # ';', '=' or '{' before any '(' outside template brackets. Constants are fine.
                angle = 0
                constant = False
                for j in range(i + 1, min(len(text), i + 64)):
                    u = text[j]
                    if u == "<":
                        angle += 1
                    elif u == ">" and angle:
                        angle -= 1
                    elif angle == 0 and u in ("const", "constexpr", "consteval", "constinit"):
                        constant = True
                    elif angle == 0 and u == "(":
                        break
                    elif angle == 0 and u in (";", "=", "{"):
                        if not constant:
                            return tokens.line[i], cpp_lexer.spell(text[i:j])
                        break
        return None

    def upward_problem(self, header, layer, is_test, seen=()):
        """None when `header`, of a folder above `layer`, may be included from it; otherwise what is
        wrong with it, following its includes down to the implementation they reach."""
        name = os.path.basename(header)
        if not name.endswith((".h", ".hpp")):
            return "is not a header"
        stem = os.path.splitext(header)[0]
        if self.exists(stem + ".cpp"):
            return f"has an implementation, {stem}.cpp, that {layer}/ would have to link"
        if not (INTERFACE_NAME.match(name) or (is_test and TEST_DOUBLE_NAME.match(name))):
            marker = self.implementation_marker(header)
            if marker:
                return (f"is an implementation header (`{marker[1]}` at {header}:{marker[0]}): include its "
                        f"interface, an I<Name>.h, or a header of plain records instead")
        for line, path, quoted in self.includes(header):
            target = self.resolve(header, path, quoted)
            if target is None:
                continue
            top = self.folder_of(target)
            if top not in RANK or RANK[top] <= RANK[layer] or target in seen:
                continue
            problem = self.upward_problem(target, layer, is_test, seen + (header,))
            if problem:
                return f"includes {target} ({header}:{line}), which {problem}"
        return None

    # --- the check ----------------------------------------------------------------------------------

    def check_file(self, rel):
        layer, is_test = self.context_of(rel)
        if layer is None:
            return []
        found = []
        for line, path, quoted in self.includes(rel):
            target = self.resolve(rel, path, quoted)
            if target is None:
                # Outside the repository, unless it names a folder of the game: then nothing can tell
                # what it is, and from above it cannot pass.
                top = path.split("/", 1)[0]
                if "/" in path and top in RANK and (RANK[top] > RANK[layer] or layer == "runtime"):
                    found.append((rel, line, f"includes {path}, which does not exist"))
                continue
            top = self.folder_of(target)
            if top == "tests":
                parts = target.split("/")
                owner = parts[1] if len(parts) > 2 else None
                if is_test and owner in RANK and RANK[owner] > RANK[layer]:
                    found.append((rel, line, f"includes {target}, test support of {owner}/, which is above "
                                             f"{layer}/ (a test may use the support of its folder and lower ones)"))
                elif not is_test:
                    found.append((rel, line, f"includes {target}: only tests include test support"))
                continue
            if top not in RANK:
                continue
            if layer == "runtime" and top != "runtime":
                found.append((rel, line, f"includes {target}: runtime/ is the engine layer and includes "
                                         f"nothing of the game"))
                continue
            if RANK[top] <= RANK[layer]:
                continue
            problem = self.upward_problem(target, layer, is_test)
            if problem:
                found.append((rel, line, f"{target} of {top}/, above {layer}/, {problem}"))
        return found


def source_files(root):
    for top in SCANNED:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    checker = Checker(root)
    problems = []
    count = 0
    for rel in source_files(root):
        count += 1
        problems.extend(checker.check_file(rel))
    for rel, line, message in problems:
        print(f"{rel}:{line}: layering: {message}")
    if problems:
        print(f"check_layering: {len(problems)} include(s) break the folder order (see the README's Architecture "
              f"section)", file=sys.stderr)
        return 1
    print(f"check_layering: {count} files, every include follows the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
