#!/usr/bin/env python3
"""Fails on the co_await forms that GCC 12 compiles wrongly.

GCC 12 destroys some temporaries of a co_await expression twice, and mishandles a co_await in the
condition of an `if` or a loop that runs inside a loop. The game's rule is to name the task first:

    auto wait = WaitUntil([this] { return _isReady; });
    co_await wait;

This check reads every co_await of the tree and reports, as file:line:
  - a lambda with a non-empty capture list inside the co_await operand;
  - a temporary of class type built explicitly inside the operand: a standard-library class
    (std::string(...), std::function<...>(...), std::vector<...>{...}, ...) or one of its factories
    (std::make_shared, std::to_string, ...), a brace-initialised named type (Name{...}), or a class of
    this tree called like a function (Runtime::TimeSpan(...));
  - a co_await in the condition of an `if` or `while` inside a loop body, or in the condition of a
    loop itself (it runs on every iteration).
Calls such as `co_await Name(args)` and `co_await object->Name(args)` are the common, safe form and
pass: the awaited task itself is not the problem, the other temporaries around it are.

Usage: check_coroutines.py [ROOT | FILE...]   (the repository root by default)
Exits 1 when anything is reported."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpp_lexer  # noqa: E402

SCANNED = ("runtime foundation rules engine ui table hud meta dailydeal content services devtools app tests bench "
           "fuzz").split()
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")

# Standard-library classes whose objects have a destructor that does something.
STD_CLASSES = frozenset(
    """string wstring u8string u16string u32string basic_string function move_only_function vector deque
    list forward_list map multimap set multiset unordered_map unordered_multimap unordered_set
    unordered_multiset shared_ptr unique_ptr weak_ptr optional variant any pair tuple exception_ptr
    stringstream ostringstream istringstream basic_stringstream path regex thread jthread promise future
    shared_future packaged_task lock_guard unique_lock scoped_lock shared_lock runtime_error logic_error
    invalid_argument out_of_range exception""".split()
)
# Standard-library functions that return such an object.
STD_FACTORIES = frozenset(
    """make_shared make_unique allocate_shared make_pair make_tuple make_optional make_any to_string
    to_wstring bind bind_front async""".split()
)
FUNDAMENTAL = frozenset(
    "auto bool char char8_t char16_t char32_t wchar_t short int long signed unsigned float double void".split()
)
LAMBDA_FOLLOWERS = {"(", "{", "<", "mutable", "constexpr", "consteval", "noexcept", "->", "requires", "static"}

_CLASS = re.compile(r"\b(?:class|struct)\s+(?:alignas\s*\([^)]*\)\s*)?(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)"
                    r"(?:\s*<[^;{]*>)?\s*(?:final\s*)?(?::[^;{]*)?\{")
# A function declared with a return type: the type's last word (or >, *, &), then the name and '('.
# Constructors have no return type, and calls follow an operator or a keyword.
_FUNCTION = re.compile(r"(?:\b([A-Za-z_]\w*)|[>*&])[ \t]+(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)[ \t]*\(")
_NOT_A_TYPE = frozenset("""return co_return co_await co_yield new delete throw else case explicit constexpr
    consteval inline friend virtual static extern typename using operator sizeof decltype not and or""".split())
_ALIAS = re.compile(r"\busing\s+([A-Za-z_]\w*)\s*=\s*(?:typename\s+)?(?:std::|Runtime::|::)?[A-Za-z_][\w:]*\s*<")


class Source:
    def __init__(self, rel, tokens, class_names):
        self.rel = rel
        self.t = tokens
        self.text = tokens.text
        self.kind = tokens.kind
        self.classes = class_names
        self.problems = []
        self.lambda_bodies = []  # (open, close) of each lambda body, for the loop rule

    def report(self, i, message):
        self.problems.append((self.rel, self.t.line[i], message))

    # --- small parsers ------------------------------------------------------------------------

    def at(self, i):
        return self.text[i] if 0 <= i < len(self.text) else ""

    def template_end(self, i):
        """With text[i] == '<' after a name: the index of its closing '>', or None when the '<' is a
        comparison."""
        depth = 0
        j = i
        n = len(self.text)
        while j < n:
            u = self.text[j]
            if u == "<":
                depth += 1
            elif u == ">":
                depth -= 1
                if depth == 0:
                    after = self.at(j + 1)
                    # at() gives "" past the end, so kind[j + 1] is only read when it exists.
                    if after in ("(", "{", "::", ")", ",", ">", ";", "", "]", "}") or self.kind[j + 1] == "id":
                        return j
                    return None
            elif u in ("(", "[", "{"):
                j = self.t.match(j)
            elif u in (";", ")", "]", "}", "&&", "||"):
                return None
            j += 1
        return None

    def is_lambda_start(self, i):
        """Whether the '[' at i opens a lambda rather than a subscript, an attribute or a structured
        binding."""
        if self.at(i + 1) == "[":
            return False
        if i > 0:
            prev = self.text[i - 1]
            if prev in ("operator", "delete", "new"):
                return False
            if prev not in ("return", "co_return", "co_yield", "co_await", "throw", "else", "do", "case"):
                if self.kind[i - 1] in ("num", "str", "chr", "raw") or prev in (")", "]", "}", ">"):
                    return False
                if self.kind[i - 1] == "id" and prev not in cpp_lexer.KEYWORDS:
                    return False
        return self.at(self.t.match(i) + 1) in LAMBDA_FOLLOWERS

    def lambda_body(self, i):
        """For the lambda whose '[' is at i: (index of the body's '{', index past its '}')."""
        j = self.t.match(i) + 1
        n = len(self.text)
        while j < n and self.text[j] != "{":
            if self.text[j] in ("(", "["):
                j = self.t.match(j)
            elif self.text[j] == "<":
                end = self.template_end(j)
                j = end if end is not None else j
            elif self.text[j] in (";", ")", "}"):
                return None
            j += 1
        if j >= n:
            return None
        return j, self.t.match(j) + 1

    def name_end(self, i):
        """After a (qualified, possibly templated) name that starts at i: the index past it, and the
        index of its last identifier."""
        j = i
        last = i
        n = len(self.text)
        if self.at(j) == "::":
            j += 1
        while j < n:
            if self.at(j) == "template":
                j += 1
            if j >= n or self.kind[j] != "id":
                break
            last = j
            j += 1
            if self.at(j) == "<" and self.text[last] not in cpp_lexer.KEYWORDS:
                end = self.template_end(j)
                if end is not None:
                    j = end + 1
            if self.at(j) == "::":
                j += 1
                continue
            break
        return j, last

    def operand_end(self, i):
        """The index past the operand of a co_await whose first token is at i: a unary expression,
        prefix operators, a primary expression and its postfix chain."""
        n = len(self.text)
        while i < n and self.text[i] in ("*", "&", "!", "~", "-", "+", "++", "--", "co_await", "typename", "new"):
            i += 1
        if i >= n:
            return n
        u = self.text[i]
        if u == "(" or u == "{":
            i = self.t.match(i) + 1
        elif u == "[":
            body = self.lambda_body(i)
            i = body[1] if body else self.t.match(i) + 1
        elif self.kind[i] == "id" or u == "::":
            i, _ = self.name_end(i)
        else:
            i += 1
            while i < n and self.kind[i] in ("str", "raw") and self.kind[i - 1] in ("str", "raw"):
                i += 1
        while i < n:
            u = self.text[i]
            if u in ("(", "[", "{"):
                i = self.t.match(i) + 1
            elif u in (".", "->"):
                i, _ = self.name_end(i + 1)
            elif u in ("++", "--"):
                i += 1
            else:
                break
        return min(i, n)

    # --- the rules ----------------------------------------------------------------------------

    def check_operand(self, start, end):
        text = self.text
        head = start
        while head < end and text[head] in ("*", "&", "!", "~", "-", "+", "co_await"):
            head += 1
        i = start
        while i < end:
            u = text[i]
            if u == "[" and self.is_lambda_start(i):
                close = self.t.match(i)
                if close > i + 1:
                    captures = cpp_lexer.spell(text[i + 1:close])
                    self.report(i, f"a lambda capturing [{captures}] inside a co_await operand; make the task "
                                   f"first: auto wait = WaitUntil([...] {{ ... }}); co_await wait;")
                # What the lambda's body builds belongs to the body, not to the operand.
                body = self.lambda_body(i)
                i = body[1] if body else close + 1
                continue
            if self.kind[i] == "id" and u not in cpp_lexer.KEYWORDS and self.at(i - 1) not in (".", "->", "::"):
                j, last = self.name_end(i)
                name = cpp_lexer.spell(text[i:j])
                follower = self.at(j)
                qualified = text[i:j]
                is_std = qualified[:2] == ["std", "::"] or qualified[:3] == ["::", "std", "::"]
                temporary = None
                if follower == "{" and (not is_std or text[last] in STD_CLASSES):
                    temporary = "a brace-initialised " + name
                elif follower == "(" and is_std and text[last] in STD_CLASSES:
                    temporary = "a temporary " + name
                elif follower == "(" and is_std and text[last] in STD_FACTORIES:
                    temporary = f"the object that {name} returns"
                elif follower == "(" and not is_std and text[last] in self.classes and i != head:
                    # The awaited call itself (co_await Name(args)) is the usual, safe form even where a
                    # class shares the name; a class constructed among its arguments is not.
                    temporary = "a temporary " + name
                if temporary and text[last] not in FUNDAMENTAL:
                    self.report(i, f"{temporary} inside a co_await operand; name it, or the task, first: "
                                   f"auto task = ...; co_await task;")
                i = max(j, i + 1)
                continue
            i += 1

    def check_conditions(self):
        text = self.text
        bodies = []  # (start, end) token ranges of loop bodies
        repeated = []  # (start, end) ranges of the conditions and steps that run on every iteration
        ifs = []  # (if, open, close) of every if condition
        for i, u in enumerate(text):
            if u in ("for", "while") and self.at(i + 1) == "(":
                open_, close = i + 1, self.t.match(i + 1)
                if u == "while":
                    repeated.append((open_, close))
                else:
                    # A range-for or an init part runs once; the condition and the step every time.
                    semis = [j for j in range(open_ + 1, close)
                             if text[j] == ";" and self.depth_between(open_, j) == 1]
                    if len(semis) == 2:
                        repeated.append((semis[0], close))
                if self.at(close + 1) != ";":
                    bodies.append((close + 1, self.statement_end(close + 1) + 1))
            elif u == "do":
                bodies.append((i + 1, self.statement_end(i + 1) + 1))
            elif u == "if":
                open_ = i + 1 if self.at(i + 1) == "(" else i + 2 if self.at(i + 2) == "(" else None
                if open_ is not None:
                    ifs.append((i, open_, self.t.match(open_)))
        for i, u in enumerate(text):
            if u != "co_await" or self.at(i - 1) == "operator":
                continue
            if any(start < i < end for start, end in repeated):
                self.report(i, "co_await in the condition of a loop; await a named task in the body: for (;;) "
                               "{ auto more = ...; const bool again = co_await more; if (!again) break; ... }")
                continue
            holders = [(kw, open_) for kw, open_, close in ifs if open_ < i < close]
            if holders:
                kw, _ = max(holders, key=lambda h: h[1])
                if self.inside_loop(kw, bodies):
                    self.report(i, "co_await in the condition of an if inside a loop; await a named task before "
                                   "the if: auto check = ...; const bool ok = co_await check; if (ok) ...")

    def depth_between(self, open_, j):
        depth = 0
        for k in range(open_, j):
            if self.text[k] in ("(", "[", "{"):
                depth += 1
            elif self.text[k] in (")", "]", "}"):
                depth -= 1
        return depth

    def inside_loop(self, i, bodies):
        """Whether token i runs inside a loop body of its own function, not of a lambda inside it."""
        enclosing = [start for start, end in bodies if start <= i < end]
        if not enclosing:
            return False
        innermost = max(enclosing)
        return not any(innermost < open_ <= i < close for open_, close in self.lambda_bodies)

    def statement_end(self, k):
        """The index of the last token of the statement that starts at k."""
        text = self.text
        n = len(text)
        if k >= n:
            return n - 1
        u = text[k]
        if u == "{":
            return self.t.match(k)
        if u == "if":
            j = k + 1
            if self.at(j) in ("constexpr", "!"):
                j += 1
            end = self.statement_end(self.t.match(j) + 1) if self.at(j) == "(" else self.statement_end(j)
            if self.at(end + 1) == "else":
                return self.statement_end(end + 2)
            return end
        if u in ("for", "while", "switch") and self.at(k + 1) == "(":
            close = self.t.match(k + 1)
            return close + 1 if self.at(close + 1) == ";" else self.statement_end(close + 1)
        if u == "do":
            end = self.statement_end(k + 1)
            j = end + 1
            if self.at(j) == "while" and self.at(j + 1) == "(":
                return self.t.match(j + 1) + (1 if self.at(self.t.match(j + 1) + 1) == ";" else 0)
            return end
        if u == "try":
            end = self.statement_end(k + 1)
            while self.at(end + 1) == "catch" and self.at(end + 2) == "(":
                end = self.statement_end(self.t.match(end + 2) + 1)
            return end
        j = k
        while j < n and text[j] != ";":
            if text[j] in ("(", "[", "{"):
                j = self.t.match(j)
            elif text[j] == "}":
                return j - 1
            j += 1
        return j

    def run(self):
        for i, u in enumerate(self.text):
            if u == "[" and self.is_lambda_start(i):
                body = self.lambda_body(i)
                if body:
                    self.lambda_bodies.append(body)
        for i, u in enumerate(self.text):
            if u == "co_await" and self.at(i - 1) != "operator":
                self.check_operand(i + 1, self.operand_end(i + 1))
        self.check_conditions()
        return self.problems


class ClassNames(set):
    """Names of the classes and class templates declared in the tree, less those that some function
    is named too (a call of such a name is taken as the call it most often is)."""

    def __init__(self, texts):
        super().__init__()
        functions = set()
        for text in texts:
            self.update(_CLASS.findall(text))
            self.update(_ALIAS.findall(text))
            for before, name in _FUNCTION.findall(text):
                if before not in _NOT_A_TYPE:
                    functions.add(name)
        self -= functions


def source_files(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def main(argv):
    args = argv[1:]
    if args and all(os.path.isfile(a) for a in args):
        # Files named one by one, read with the class names of the tree in the current folder.
        root = os.getcwd()
        files = args
        tree = list(source_files(root)) if os.path.isdir(os.path.join(root, "runtime")) else []
    else:
        root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
        files = list(source_files(root))
        tree = files
    texts = {}
    for rel in set(files) | set(tree):
        texts[rel] = cpp_lexer.read_text(os.path.join(root, rel))
    classes = ClassNames(texts.values())
    problems = []
    awaited = 0
    for rel in files:
        if "co_await" not in texts[rel]:
            continue
        awaited += 1
        problems.extend(Source(rel, cpp_lexer.Tokens(texts[rel]), classes).run())
    for rel, line, message in sorted(set(problems), key=lambda p: (p[0], p[1], p[2])):
        print(f"{rel}:{line}: coroutine: {message}")
    if problems:
        print(f"check_coroutines: {len(set(problems))} co_await form(s) that GCC 12 compiles wrongly (see the "
              f"README's Architecture section)", file=sys.stderr)
        return 1
    print(f"check_coroutines: {awaited} files with co_await, none in a form GCC 12 compiles wrongly")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
