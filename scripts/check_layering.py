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
    only, which in this code means no `virtual` or `override`, no coroutine and no thread_local
    (services, their stand-ins and components always have one of those);
  - either kind holds no state of the process that is not const: no static data member or
    `static inline` variable, no static local of an inline function, no variable at namespace
    scope (a pointer counts as const only when the pointer itself is: `X* const`, not `const X*`);
    a lower folder would share that state through the header, so it belongs in a .cpp instead;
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



# Words that open a declaration which is never a variable.
_NOT_A_VARIABLE = frozenset("""using typedef static_assert friend namespace concept class struct union enum
    template return operator""".split())
_MACRO = re.compile(r"[A-Z][A-Z0-9_]+$")


def _spell(tokens):
    """Tokens back as code for a message, a declarator's name apart from its '*' or '&'."""
    out = ""
    for t in tokens:
        if out and (t[0].isalnum() or t[0] == "_") and (out[-1].isalnum() or out[-1] in "_>*&"):
            out += " "
        elif out and out[-1] == ",":
            out += " "
        out += t
    return out


class _StateScan:
    """Walks one header's scopes (namespaces, classes, function bodies) and finds the first
    declaration of state that lives for the whole process and is not const."""

    def __init__(self, tokens):
        self.tokens = tokens
        self.text = tokens.text
        self.found = None

    def first(self):
        self._scope(0, len(self.text), "namespace")
        return self.found

    # A scope is a run of declarations (or statements); braces inside one are a namespace or class
    # body, a function body or block, or an initializer, by what leads up to them.
    def _scope(self, start, end, kind):
        text = self.text
        seg = []
        i = start
        while i < end and self.found is None:
            t = text[i]
            if t == ";":
                self._declaration(seg, kind)
                seg = []
            elif t in ("public", "private", "protected") and i + 1 < end and text[i + 1] == ":" and not seg:
                i += 1
            elif not seg and _MACRO.match(t) and i + 1 < end and text[i + 1] == "(":
                # A macro's use, which often ends without ';': it declares nothing this scan can read.
                i = min(self.tokens.match(i + 1), end - 1)
                if i + 1 < end and text[i + 1] == ";":
                    i += 1
            elif t in ("(", "["):
                close = min(self.tokens.match(i), end - 1)
                seg.extend(range(i, close + 1))
                i = close
            elif t == "{":
                close = min(self.tokens.match(i), end)
                words = [text[k] for k in self._head(seg)]
                lead = words[0] if words else ""
                if "namespace" in words[:2] or (lead == "extern" and len(words) > 1 and words[1].startswith('"')):
                    self._scope(i + 1, close, "namespace")
                    seg = []
                elif lead in ("class", "struct", "union") and "=" not in words:
                    self._scope(i + 1, close, "class")
                    # What follows the body up to ';' declares variables of that type.
                    seg = [k for k in seg if text[k] in ("static", "inline", "extern", "thread_local")] + [close]
                elif lead == "enum":
                    seg.append(i)
                elif kind == "function":
                    if words and words[0] in ("static", "thread_local"):
                        seg.append(i)  # a local static's braced initializer
                    else:
                        self._scope(i + 1, close, "function")
                        seg = []
                elif self._is_function_head(seg, i):
                    self._scope(i + 1, close, "function")
                    seg = []
                else:
                    # An initializer; a lambda's body in it is a function body of its own.
                    if seg and text[seg[-1]] in (")", "]"):
                        self._scope(i + 1, close, "function")
                    seg.append(i)
                i = close
            else:
                seg.append(i)
            i += 1
        if seg and kind != "function":
            self._declaration(seg, kind)

    def _head(self, seg):
        """The declaration's tokens without a leading template<...> header or [[attributes]]."""
        text = self.text
        k = 0
        while k < len(seg):
            if text[seg[k]] == "template" and k + 1 < len(seg) and text[seg[k + 1]] == "<":
                depth = 0
                k += 1
                while k < len(seg):
                    if text[seg[k]] == "<":
                        depth += 1
                    elif text[seg[k]] == ">":
                        depth -= 1
                        if depth == 0:
                            break
                    k += 1
                k += 1
            elif text[seg[k]] == "requires":
                k = self._past_constraint(seg, k + 1)
            elif text[seg[k]] == "[" and k + 1 < len(seg) and text[seg[k + 1]] == "[":
                close = self.tokens.match(seg[k])
                while k < len(seg) and seg[k] <= close:
                    k += 1
            else:
                break
        return seg[k:]

    def _past_constraint(self, seg, k):
        """Where a requires-clause that starts at seg[k] ends: its terms, each a parenthesized
        expression or a name with template arguments, joined by && and ||."""
        text = self.text
        while k < len(seg):
            if text[seg[k]] == "(":
                close = self.tokens.match(seg[k])
                while k < len(seg) and seg[k] <= close:
                    k += 1
            else:
                while k < len(seg) and (text[seg[k]] == "::" or self.tokens.kind[seg[k]] == "id"
                                        and text[seg[k]] not in ("class", "struct", "union")):
                    k += 1
                    if k < len(seg) and text[seg[k]] == "<":
                        depth = 0
                        while k < len(seg):
                            depth += {"<": 1, ">": -1}.get(text[seg[k]], 0)
                            k += 1
                            if depth == 0:
                                break
            if k < len(seg) and text[seg[k]] in ("&&", "||"):
                k += 1
                continue
            return k
        return k

    def _top_level(self, head):
        """(token index, text) of the head outside brackets and template arguments, up to its
        initializer: the declarator and its specifiers."""
        text = self.text
        out = []
        angle = 0
        skip_to = -1
        for k in head:
            if k <= skip_to:
                continue
            t = text[k]
            if t in ("(", "[", "{") and angle:
                skip_to = self.tokens.match(k)
                continue
            if t == "<":
                angle += 1
            elif t == ">" and angle:
                angle -= 1
            elif angle == 0:
                if t in ("=", "{"):
                    break
                out.append((k, t))
                if t in ("(", "["):
                    skip_to = self.tokens.match(k)
        return out

    def _is_function_head(self, seg, brace):
        top = self._top_level(self._head(seg))
        words = [t for _, t in top]
        if "(" not in words:
            return False
        before = self.text[brace - 1] if brace else ""
        # After a constructor's ':' the body follows ')' or '}'; a '{' after a name initializes a member.
        after_params = words[words.index("(") + 1:]
        if ":" in after_params and before not in (")", "}"):
            return False
        return True

    def _declaration(self, seg, kind):
        head = self._head(seg)
        if not head:
            return
        text = self.text
        words = [text[k] for k in head]
        if words[0] in _NOT_A_VARIABLE or (words[0] == "extern" and len(words) > 1 and words[1].startswith('"')):
            return
        top = self._top_level(head)
        names = [t for _, t in top]
        if "operator" in names:
            return
        pointer = False
        if "(" in names:
            # A function, unless the parenthesis holds a pointer declarator: `void (*hook)(int)`.
            paren = top[names.index("(")][0]
            pointer = paren + 1 < len(text) and text[paren + 1] in ("*", "&", "&&")
        if kind == "function":
            if words[0] not in ("static", "thread_local"):
                return
            what = "a function-local static"
        else:
            if "(" in names and not pointer:
                return  # a function (or a direct-initialized variable, which the code here never writes)
            if kind == "class":
                if "static" not in names and "thread_local" not in names:
                    return
                what = "a static data member" if "inline" not in names else "a `static inline` variable"
            else:
                if not any(t not in cpp_lexer.KEYWORDS and (t[0].isalpha() or t[0] == "_") for t in names):
                    return
                what = "a variable at namespace scope"
        if self._constant(names):
            return
        spelt = names if "}" in names else text[head[0]:top[-1][0] + 1]
        self.found = (self.tokens.line[head[0]], _spell([t for t in spelt if t != "}"]), what)

    @staticmethod
    def _constant(names):
        """Whether the declared name itself is const: constexpr, or const after its last '*', or
        const anywhere in a declaration without '*' (a reference to const included)."""
        if "constexpr" in names or "consteval" in names:
            return True
        if "*" in names:
            return "const" in names[len(names) - 1 - names[::-1].index("*"):]
        return "const" in names


class Checker:
    def __init__(self, root):
        self.root = root
        self._includes = {}
        self._plain = {}  # header: its first implementation marker, or None
        self._state = {}  # header: its first mutable process-wide state, or None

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

    # --- mutable static state ---------------------------------------------------------------------

    def mutable_state(self, rel):
        """The first state a header keeps for the whole process, as (line, text, what), or None: a
        static data member, `static inline` variable or function-local static that is not const, or
        a variable at namespace scope that is not const (the reference and pointer kinds count by
        what the name itself is: `static const X* p` can still be pointed elsewhere)."""
        if rel not in self._state:
            self._state[rel] = _StateScan(cpp_lexer.read(os.path.join(self.root, rel))).first()
        return self._state[rel]

    # --- what may be seen from below --------------------------------------------------------------

    def implementation_marker(self, rel):
        """The first thing that makes a header more than plain records, as (line, text), or None."""
        if rel not in self._plain:
            self._plain[rel] = self._find_marker(rel)
        return self._plain[rel]

    def _find_marker(self, rel):
        tokens = cpp_lexer.read(os.path.join(self.root, rel))
        marker = None
        for i, t in enumerate(tokens.text):
            if t in ("virtual", "override", "co_await", "co_return", "co_yield", "thread_local"):
                marker = (tokens.line[i], t)
                break
        state = self.mutable_state(rel)
        if state and (marker is None or state[0] < marker[0]):
            return state[0], state[1]
        return marker

    def upward_problem(self, header, layer, is_test, seen=()):
        """None when `header`, of a folder above `layer`, may be included from it; otherwise what is
        wrong with it, following its includes down to the implementation they reach."""
        name = os.path.basename(header)
        if not name.endswith((".h", ".hpp")):
            return "is not a header"
        stem = os.path.splitext(header)[0]
        if self.exists(stem + ".cpp"):
            return f"has an implementation, {stem}.cpp, that {layer}/ would have to link"
        if INTERFACE_NAME.match(name):
            state = self.mutable_state(header)
            if state:
                return (f"holds mutable static state (`{state[1]}` at {header}:{state[0]}, {state[2]} that is not "
                        f"const): an interface seen from below keeps none; keep it in a .cpp of a folder every "
                        f"includer links, behind functions the interface declares")
        elif not (is_test and TEST_DOUBLE_NAME.match(name)):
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
