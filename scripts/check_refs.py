#!/usr/bin/env python3
"""Fails on a component that keeps another scene object by a raw pointer.

A scene object or component can be destroyed by anyone at any frame (its screen closes, its parent
goes); a raw pointer kept across that reads freed memory. A component keeps such an object as a
`Runtime::Ref<T>` (runtime/scene/Ref.h), which reads as null from the Destroy call on.

What counts, read from the headers (.h, .hpp) of the game's folders:
  - a component class: a class or struct deriving from `Runtime::Component`, or from a class of the
    tree that does, directly or through any number of classes (their definitions are read from every
    .h, .hpp and .cpp file of the scanned folders and of runtime/, so a base defined there counts);
  - a scene type: `GameObject`, `Transform`, `RectTransform`, `Runtime::Object`, and every component
    class of the tree;
  - an offender: a non-static data member of a component class whose declared type holds a pointer to a
    scene type, alone or as a template argument (`GameObject*`, `const Card*`,
    `std::vector<RectTransform*>`, `std::map<int, Seat*>`), reported as file:line of the pointer.

What is exempt, so that only what a component keeps is read:
  - pointers to anything that is not a scene type (services, data records, contexts, the standard
    library's objects); references are not read (the rule is about pointers);
  - function parameters, return types, locals and everything inside a function body or a function
    type (`std::function<GameObject*(GameObject&)>`);
  - the key of an associative container (`std::map<const GameObject*, Ref<Card>>`): an address
    compared, never an object reached through it;
  - static data members: process-wide slots are kept apart by their own rule;
  - classes that are not components (a pool or a helper owned by one is not scanned) and class
    templates' parameters (`T*` with T unknown);
  - runtime/, the engine layer that implements lifetimes itself (a component's own object, a
    transform's parent and children), and tests/, bench/, fuzz/;
  - the members listed in scripts/check_refs_allowed.txt (file:member, with the reason each is safe);
    an entry the check no longer finds fails it, so the list only shrinks.

Usage: check_refs.py [ROOT | FILE...]   (the repository root by default; FILEs are all read as the
scanned headers, and their classes join the tree's)
Exits 1 when anything is reported."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpp_lexer  # noqa: E402

SCANNED = "foundation rules engine ui table hud meta dailydeal content services devtools app".split()
# Read for the class tree only: the engine layer defines Component and the toolkit's components.
TREE_ONLY = ["runtime"]
HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
ALLOW_FILE = os.path.join("scripts", "check_refs_allowed.txt")

BASE_SCENE_TYPES = frozenset(["GameObject", "Transform", "RectTransform"])
CLASS_KEYS = ("class", "struct")
ASSOCIATIVE = frozenset("map multimap set multiset unordered_map unordered_multimap unordered_set unordered_multiset "
                        "flat_map flat_set".split())


# How far each angle-bracket token takes the template-argument depth (">>" closes two).
ANGLE_DEPTH = {"<": 1, ">": -1, ">>": -2}


def find_classes(tokens):
    """(name, base names, index of '{', index of '}') of every class or struct defined in a file,
    nested ones included. A base name is the last word of its qualified name before any '<'; a base
    `Runtime::Object` is spelled with its namespace so that it stays apart from other Objects."""
    text = tokens.text
    found = []
    for i, t in enumerate(text):
        if t not in CLASS_KEYS or tokens.kind[i] != "id":
            continue
        if i > 0 and text[i - 1] == "enum":
            continue
        # class [[attr]] alignas(..) Name [final] [: bases] {
        j = i + 1
        while j < len(text) and (text[j] in ("[", "alignas") or text[j] == "("):
            j = tokens.match(j) + 1 if text[j] in ("[", "(") else j + 1
        if j >= len(text) or tokens.kind[j] != "id":
            continue
        name = text[j]
        j += 1
        while j < len(text) and text[j] == "::" and j + 1 < len(text):  # class Outer::Inner
            name = text[j + 1]
            j += 2
        if j < len(text) and text[j] == "<":  # a specialisation's arguments
            depth = 0
            while j < len(text):
                depth += text[j] == "<"
                depth -= text[j] == ">"
                j += 1
                if depth == 0:
                    break
        if j < len(text) and text[j] == "final":
            j += 1
        bases = []
        if j < len(text) and text[j] == ":":
            j += 1
            current = []
            depth = 0
            while j < len(text) and not (depth == 0 and text[j] in ("{", ";")):
                t2 = text[j]
                if t2 in ("(", "["):
                    j = tokens.match(j) + 1
                    continue
                if t2 in ANGLE_DEPTH:
                    depth += ANGLE_DEPTH[t2]
                elif depth == 0 and t2 == ",":
                    bases.append(base_name(current))
                    current = []
                elif depth == 0:
                    current.append(t2)
                j += 1
            bases.append(base_name(current))
        if j < len(text) and text[j] == "{":
            found.append((name, [b for b in bases if b], j, tokens.match(j)))
    return found


def base_name(words):
    words = [w for w in words if w not in ("public", "protected", "private", "virtual")]
    if not words:
        return None
    if words[-3:] == ["Runtime", "::", "Object"] or words == ["Object"]:
        return "Runtime::Object" if words[-3:] == ["Runtime", "::", "Object"] else "Object"
    return words[-1]


def component_names(class_bases):
    """Every class name of the tree that derives from Component, directly or not."""
    components = {"Component"}
    changed = True
    while changed:
        changed = False
        for name, bases in class_bases.items():
            if name not in components and any(b in components for b in bases):
                components.add(name)
                changed = True
    return components


def member_declarations(tokens, open_brace, close_brace):
    """(first, end) token ranges of the declarations directly inside a class body: nested classes,
    function bodies and initialisers are skipped whole."""
    text = tokens.text
    decls = []
    i = open_brace + 1
    start = i
    while i < close_brace:
        t = text[i]
        if t in ("public", "protected", "private") and i + 1 < close_brace and text[i + 1] == ":":
            i += 2
            start = i
        elif t in ("(", "["):
            i = tokens.match(i) + 1
        elif t == "{":
            end = tokens.match(i)
            # A function body or a nested class ends the declaration; a braced initialiser does not.
            before = text[start:i]
            is_initialiser = before and before[-1] not in (")", "const", "override", "final", "noexcept") and \
                not any(k in before for k in CLASS_KEYS + ("enum", "union", "namespace")) and \
                not (before and tokens.kind[i - 1] == "id" and "(" in before)
            if is_initialiser:
                i = end + 1
                continue
            decls.append((start, i, False))
            i = end + 1
            if i < close_brace and text[i] == ";":
                i += 1
            start = i
        elif t == ";":
            decls.append((start, i, True))
            i += 1
            start = i
        else:
            i += 1
    return decls


def pointer_members(tokens, first, end, scene_types):
    """Indexes of the '*' tokens of a data-member declaration that point to a scene type."""
    text = tokens.text
    words = text[first:end]
    if not words:
        return []
    skip_lead = {"static", "using", "typedef", "friend", "template", "enum", "union", "operator",
                 "static_assert", "class", "struct", "namespace"}
    if any(w in skip_lead for w in words if w in skip_lead):
        # A friend, alias, nested type or static member never is what a component keeps per object.
        return []
    # The declarator ends at the default initialiser or a bit-field's width.
    stop = end
    depth = 0
    for k in range(first, end):
        t = text[k]
        if t in ANGLE_DEPTH:
            depth += ANGLE_DEPTH[t]
        elif depth <= 0 and t in ("=", "{", ":"):
            stop = k
            break
        elif depth <= 0 and t == "(":
            # A parenthesis outside template arguments: a function (or a function pointer), not a
            # scene object kept.
            return []
    hits = []
    k = first
    while k < stop:
        t = text[k]
        if t == "(":  # a function type inside template arguments: its parameters are not kept
            k = tokens.match(k) + 1
            continue
        if tokens.kind[k] == "id" and t in scene_types and _qualified_ok(text, k):
            m = k + 1
            while m < stop and text[m] in ("const", "volatile"):
                m += 1
            if m < stop and text[m] == "*" and not _exempt_argument(tokens, first, stop, k):
                hits.append(m)
        k += 1
    # Further declarators share the first one's type: `Seat *_left, *_right;`.
    if hits and _depth_at(text, first, hits[0]) == 0:
        depth = 0
        for k in range(hits[0], stop):
            t = text[k]
            if t == "<":
                depth += 1
            elif t in (">", ">>"):
                depth -= 1 if t == ">" else 2
            elif depth == 0 and t == "," and k + 1 < stop and text[k + 1] == "*":
                hits.append(k + 1)
    return hits


def _depth_at(text, first, k):
    depth = 0
    for t in text[first:k]:
        if t == "<":
            depth += 1
        elif t in (">", ">>"):
            depth -= 1 if t == ">" else 2
    return depth


def _exempt_argument(tokens, first, stop, k):
    """True when the type at k is a function type's return type (`std::function<GameObject*(int)>`) or
    the key of an associative container: an address compared, never an object reached through it."""
    text = tokens.text
    # Back to the '<' that opens the template argument holding k, counting the arguments before it.
    depth = 0
    index = 0
    opener = None
    j = k - 1
    while j >= first:
        t = text[j]
        if t in (">", ">>"):
            depth += 1 if t == ">" else 2
        elif t == "<":
            if depth == 0:
                opener = j
                break
            depth -= 1
        elif t == "," and depth == 0:
            index += 1
        j -= 1
    if opener is None:
        return False
    # Forward to the end of this argument: a '(' at its own level makes it a function type.
    depth = 0
    j = k + 1
    while j < stop:
        t = text[j]
        if t == "(" and depth == 0:
            return True
        if t == "<":
            depth += 1
        elif t in (">", ">>", ","):
            if depth == 0:
                break
            if t != ",":
                depth -= 1 if t == ">" else 2
        j += 1
    return index == 0 and opener > first and text[opener - 1] in ASSOCIATIVE


def _qualified_ok(text, k):
    # `Object` alone is too common a word; only Runtime's own counts.
    if text[k] != "Object":
        return True
    return k >= 2 and text[k - 1] == "::" and text[k - 2] == "Runtime"


def files_under(root, folders, suffixes):
    for folder in folders:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(suffixes):
                    yield os.path.join(dirpath, name)


def read_allowed(root):
    """file:member pairs of the allow-list; blank lines and '#' comments skipped."""
    allowed = set()
    path = os.path.join(root, ALLOW_FILE)
    if not os.path.exists(path):
        return allowed
    for line in cpp_lexer.read_text(path).splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            allowed.add(line)
    return allowed


def member_name(tokens, first, star, stop):
    """The name declared by the declarator that holds the pointer at star: the last identifier at the
    declaration's top level (outside template arguments) before the next ',' or the end."""
    text = tokens.text
    # The declarator runs from the ',' before the star (at top level) to the ',' after it.
    depth = 0
    name = "?"
    seen_star = False
    for k in range(first, stop):
        t = text[k]
        if t == "<":
            depth += 1
        elif t in (">", ">>"):
            depth -= 1 if t == ">" else 2
        elif depth == 0 and t == ",":
            if seen_star:
                break
            name = "?"
        elif depth == 0 and tokens.kind[k] == "id" and t not in ("const", "volatile", "mutable"):
            name = t
        if k == star:
            seen_star = True
    return name


def _declarator_end(tokens, first, end):
    """Where the declarators stop: at the default initialiser or a bit-field's width."""
    depth = 0
    for k in range(first, end):
        t = tokens.text[k]
        if t == "<":
            depth += 1
        elif t in (">", ">>"):
            depth -= 1 if t == ">" else 2
        elif depth <= 0 and t in ("=", "{", ":"):
            return k
    return end


def check(root, headers, tree_files, whole_tree=True):
    parsed = {}
    class_bases = {}
    for path in sorted(set(headers) | set(tree_files)):
        tokens = cpp_lexer.read(path)
        parsed[path] = tokens
        for name, bases, _, _ in find_classes(tokens):
            class_bases.setdefault(name, set()).update(bases)
    components = component_names(class_bases)
    scene_types = BASE_SCENE_TYPES | components | {"Object"}
    allowed = read_allowed(root)
    used = set()
    problems = []
    for path in headers:
        tokens = parsed[path]
        rel = os.path.relpath(path, root)
        for name, _, open_brace, close_brace in find_classes(tokens):
            if name not in components or name == "Component":
                continue
            for first, end, is_declaration in member_declarations(tokens, open_brace, close_brace):
                if not is_declaration:
                    continue
                for star in pointer_members(tokens, first, end, scene_types):
                    member = member_name(tokens, first, star, _declarator_end(tokens, first, end))
                    key = f"{rel}:{member}"
                    if key in allowed:
                        used.add(key)
                        continue
                    problems.append(f"{rel}:{tokens.line[star]}: {name}::{member} keeps a scene object by a raw "
                                    "pointer; keep a Runtime::Ref instead")
    for key in sorted(allowed - used) if whole_tree else []:
        problems.append(f"{ALLOW_FILE}: {key} is allowed but no longer found; take it off the list")
    return problems


def main(argv):
    if len(argv) > 1 and not os.path.isdir(argv[1]):
        root = os.getcwd()
        headers = [os.path.abspath(p) for p in argv[1:]]
        tree = headers
    else:
        root = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
        root = os.path.abspath(root)
        headers = list(files_under(root, SCANNED, HEADER_SUFFIXES))
        tree = list(files_under(root, SCANNED + TREE_ONLY, SOURCE_SUFFIXES))
    problems = check(root, headers, tree, whole_tree=len(argv) <= 1 or os.path.isdir(argv[1]))
    for p in problems:
        print(p)
    if problems:
        print(f"check_refs: {len(problems)} problem(s)")
        return 1
    print(f"check_refs: {len(headers)} headers, no component keeps a scene object by a raw pointer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
