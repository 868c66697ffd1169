"""A C++ tokeniser good enough for the source checks: it knows comments, string and character
literals (raw strings too), digit separators and preprocessor lines, and nothing of meaning.

Both checks read the tree through it, so that an #include or a co_await inside a comment or a
string never counts, and a ')' inside a string never closes a bracket."""

import bisect
import re

_TOKEN = re.compile(
    r"""
    (?P<pp>(?m:^)[ \t]*\#(?:\\\r?\n|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|[^\n])*)
  | (?P<ws>[ \t\r\f\v]+|\n|\\\r?\n)
  | (?P<comment>//(?:\\\r?\n|[^\n])*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)+')
  | (?P<num>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op>::|->\*|->|\.\.\.|<=>|&&|\|\||\+\+|--|==|!=|<=|>=|<<|[-+*/%&|^!=]=|\#\#|.)
    """,
    re.VERBOSE | re.DOTALL,
)

# Identifiers that never name a value or a type of the program.
KEYWORDS = frozenset(
    """alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class co_await
    co_return co_yield concept const consteval constexpr constinit const_cast continue decltype default
    delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
    int long mutable namespace new noexcept nullptr operator private protected public register
    reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
    template this thread_local throw true try typedef typeid typename union unsigned using virtual void
    volatile wchar_t while""".split()
)

OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = {")", "]", "}"}


class Tokens:
    """The tokens of one file: kinds, texts and lines side by side, plus the preprocessor lines."""

    def __init__(self, text):
        self.kind = []
        self.text = []
        self.line = []
        self.directives = []  # (line, text) of each preprocessor line
        line_starts = [0] + [m.end() for m in re.finditer(r"\n", text)]
        for m in _TOKEN.finditer(text):
            kind = m.lastgroup
            if kind == "delim":
                kind = "raw"
            if kind in ("ws", "comment"):
                continue
            line = bisect.bisect_right(line_starts, m.start())
            if kind == "pp":
                self.directives.append((line, m.group().strip()))
                continue
            self.kind.append(kind)
            self.text.append(m.group())
            self.line.append(line)
        self._match = None

    def __len__(self):
        return len(self.text)

    def match(self, i):
        """The index of the bracket that closes (or opens) the bracket at i; len(self) when unbalanced."""
        if self._match is None:
            self._match = {}
            stack = []
            for j, t in enumerate(self.text):
                if t in OPENERS:
                    stack.append(j)
                elif t in CLOSERS:
                    # A stray closer (a macro's half, say) is left unmatched rather than pairing wrongly.
                    if stack and OPENERS[self.text[stack[-1]]] == t:
                        k = stack.pop()
                        self._match[k] = j
                        self._match[j] = k
        return self._match.get(i, len(self.text))


def spell(tokens):
    """Tokens back as code for a message: a space only before a word that follows a word or a
    '>', and after a comma."""
    out = ""
    for t in tokens:
        word = t[0].isalnum() or t[0] == "_"
        if out and ((out[-1].isalnum() or out[-1] in "_>") and word or out[-1] == ","):
            out += " "
        out += t
    return out


_INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]+)[>"]')

# Only what can hide or hold a directive; the search skips everything else without a Python step,
# which keeps a pass over the whole tree well under a second.
_DIRECTIVE = re.compile(
    r"""
    (?P<pp>(?m:^)[ \t]*\#(?:\\\r?\n|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|[^\n])*)
  | //(?:\\\r?\n|[^\n])*
  | /\*.*?\*/
  | (?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)"
  | "(?:[^"\\\n]|\\.)*"
  | [0-9][0-9A-Za-z_.]*(?:'[0-9A-Za-z_.]+)+
  | '(?:[^'\\\n]|\\.)+'
    """,
    re.VERBOSE | re.DOTALL,
)


def includes_in(text):
    """(line, path, quoted) of every #include of a file's text outside comments and strings."""
    found = []
    for m in _DIRECTIVE.finditer(text):
        if m.lastgroup != "pp":
            continue
        inc = _INCLUDE.match(m.group().strip())
        if inc:
            found.append((text.count("\n", 0, m.start()) + 1, inc.group(2).strip(), inc.group(1) == '"'))
    return found


def includes(tokens):
    """(line, path, quoted) of every #include of a tokenised file."""
    found = []
    for line, text in tokens.directives:
        m = _INCLUDE.match(text)
        if m:
            found.append((line, m.group(2).strip(), m.group(1) == '"'))
    return found


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def read(path):
    return Tokens(read_text(path))
