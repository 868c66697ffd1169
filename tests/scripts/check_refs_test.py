#!/usr/bin/env python3
"""Plants headers in a temporary tree and runs scripts/check_refs.py over it: each case is a header
of ui/ beside a small engine layer of its own (runtime/ with Component, GameObject and RectTransform),
and whether the check must pass it or fail on it, naming the header's line."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_refs.py")

RUNTIME = {
    "runtime/scene/Component.h": """
namespace Runtime {
class Object {};
class Component : public Object {};
class GameObject : public Object {};
class RectTransform {};
}
""",
    # A component of the engine layer: pointers to it count in the game's headers.
    "runtime/ui/Text.h": """
namespace Runtime {
class Graphic : public Component {};
class Text final : public Graphic {
    GameObject* _owner = nullptr;  // the engine layer itself is not checked
};
}
""",
    # A component base defined in a source file of the game, and a service that is none.
    "ui/base/Widget.cpp": """
class WidgetBase : public Runtime::Component {};
class Service {};
""",
}

# (name, header of ui/, its text, the lines the check must name; [] when it must pass); each text
# starts with a newline, so its first line of code is line 2.
CASES = [
    ("raw GameObject", "A.h", """
class A : public Runtime::Component {
    Runtime::GameObject* _target = nullptr;
};
""", [3]),
    ("raw transform, struct, public member", "A.h", """
struct A : Runtime::Component {
    Runtime::RectTransform *rect;
};
""", [3]),
    ("a component of the engine layer, through two bases", "A.h", """
class A final : public WidgetBase {
public:
    const Runtime::Text* label{};
};
""", [4]),
    ("a component of the tree, in a container, two declarators", "A.h", """
#include <vector>
class Seat : public Runtime::Component {};
class A : public Runtime::Component {
    std::vector<Seat*> _seats;
    Seat *_left, *_right;
    Runtime::Object* _any = nullptr;
};
""", [5, 6, 6, 7]),
    ("a nested component and a non-component beside it", "A.h", """
class Outer {
    Runtime::GameObject* _fine = nullptr;
    class Inner : public Runtime::Component {
        Runtime::GameObject* _kept = nullptr;
    };
};
""", [5]),
    ("what passes: refs, services, functions, statics, keys, locals", "A.h", """
#include <functional>
#include <map>
class Card : public Runtime::Component {};
class A : public Runtime::Component {
public:
    Runtime::GameObject* Find(Runtime::GameObject* parent) const;
    void Move(Runtime::RectTransform* to) {
        Runtime::GameObject* local = nullptr;
        (void)local;
    }
    std::function<Runtime::GameObject*(Runtime::GameObject&)> make;
    std::function<void(Card*)> onCard;
    std::map<const Card*, int> _seen;
    Runtime::Ref<Runtime::GameObject> _target;
    Service* _service = nullptr;
    Object* _other = nullptr;
    static inline A* _current = nullptr;
    friend class Card;
    using Pointer = Card*;
    A() : _service{nullptr} {}
};
template <class T>
class Holder : public Runtime::Component {
    T* _item = nullptr;
};
""", []),
    ("not a component", "A.h", """
class Pool {
    Runtime::RectTransform* _poolParent = nullptr;
    Runtime::GameObject* _object = nullptr;
};
""", []),
    ("comments and strings", "A.h", """
class A : public Runtime::Component {
    // Runtime::GameObject* _old;
    const char* _name = "Runtime::GameObject* x;";
};
""", []),
]


class CheckRefsTest(unittest.TestCase):
    def run_check(self, files, allowed=None):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**RUNTIME, **files}.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            if allowed is not None:
                os.makedirs(os.path.join(root, "scripts"))
                with open(os.path.join(root, "scripts", "check_refs_allowed.txt"), "w") as f:
                    f.write(allowed)
            result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            return result.returncode, result.stdout.strip().splitlines()

    def test_planted_headers(self):
        for name, header, text, lines in CASES:
            with self.subTest(name):
                code, output = self.run_check({"ui/" + header: text})
                found = sorted(int(line.split(":")[1]) for line in output if line.startswith("ui/"))
                self.assertEqual(found, lines, "\n".join(output))
                self.assertEqual(code, 1 if lines else 0, "\n".join(output))

    def test_an_allowed_member_passes_and_a_stale_entry_fails(self):
        header = {"ui/A.h": """
class A : public Runtime::Component {
    Runtime::RectTransform* _rectTransform = nullptr;
};
"""}
        code, output = self.run_check(header, "# its own rectangle\nui/A.h:_rectTransform\n")
        self.assertEqual(code, 0, "\n".join(output))
        code, output = self.run_check(header, "ui/A.h:_rectTransform\nui/B.h:_gone\n")
        self.assertEqual(code, 1)
        self.assertIn("ui/B.h:_gone", "\n".join(output))


if __name__ == "__main__":
    unittest.main()
