#!/usr/bin/env python3
"""Plants headers in a temporary tree and runs scripts/check_layering.py over it: each case is a
header of table/ (an interface or a plain-record header) included from engine/, below it, and
whether the check must pass it or fail on it, naming the header's line."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layering.py")

# (name, header file, its text, the line the check must name or None when it must pass); each text
# starts with a newline, so its first line of code is line 2.
CASES = [
    # Mutable state in an interface: each kind fails.
    ("static inline pointer", "IThing.h", """
class IThing {
public:
    virtual ~IThing() = default;
    static inline IThing* _instance = nullptr;
};
""", 5),
    ("static inline pointer to const", "IThing.h", """
struct IThing {
    static inline const IThing* current = nullptr;
};
""", 3),
    ("static data member defined elsewhere", "IThing.h", """
struct IThing {
    static int count;
};
""", 3),
    ("static inline braced", "IThing.h", """
#include <vector>
struct IThing {
    static inline std::vector<int> seen{1, 2};
};
""", 4),
    ("constinit is not const", "IThing.h", """
struct IThing {
    static constinit inline int calls = 0;
};
""", 3),
    ("static local of a member function", "IThing.h", """
#include <memory>
class IThing {
public:
    static std::shared_ptr<IThing>& Slot() {
        static std::shared_ptr<IThing> instance;
        return instance;
    }
};
""", 6),
    ("static local of an inline function after a macro without ';'", "IThing.h", """
SOME_MACRO(IThing, (a, "a"))
struct IThing {};
inline int& Counter() {
    if (true) {
        static int n = 0;
        return n;
    }
}
""", 6),
    ("static local of an out-of-class definition", "IThing.h", """
struct IThing { static IThing& Get(); };
inline IThing& IThing::Get() { static IThing thing; return thing; }
""", 3),
    ("static local in a lambda body", "IThing.h", """
inline constexpr auto next = [] { static int n = 0; return ++n; };
""", 2),
    ("namespace-scope variable", "IThing.h", """
namespace Game::Detail {
inline bool queued = false;
}
""", 3),
    ("namespace-scope extern", "IThing.h", """
namespace Game {
extern int frames;
}
""", 3),
    ("variable of a class defined in place", "IThing.h", """
inline struct Registry { int size = 0; } registry;
""", 2),
    ("function pointer hook", "IThing.h", """
struct IThing {
    static inline void (*hook)(int) = nullptr;
};
""", 3),
    ("state in a header the interface includes", "IThing.h", """
#include "table/Detail.h"
struct IThing {};
""", 2),
    ("plain record with a namespace-scope variable", "Record.h", """
struct Record { int a = 0; };
inline Record lastRecord;
""", 3),
    ("plain record with a static member", "Record.h", """
struct Record { static inline int made = 0; };
""", 2),
    # What must pass.
    ("interface with constants and functions", "IThing.h", """
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
namespace Game {
template <typename T>
    requires std::is_integral_v<T> && (sizeof(T) > 1)
struct Traits { static constexpr T zero = 0; };
class IThing {
public:
    static constexpr std::int32_t SeatCount = 4;
    static constexpr const char* Key = "key";
    static const std::string& Name();
    static std::shared_ptr<IThing> Instance();
    static void SetInstance(std::shared_ptr<IThing> instance);
    static inline const char* const Label = "label";
    static inline std::function<void()> Hook() { return {}; }
    virtual ~IThing() = default;
    virtual int Count() const { static constexpr int table[] = {1, 2}; return table[0]; }
    IThing() : _a{1}, _b(2) { int local = 0; (void)local; }
    bool operator==(const IThing&) const = default;
private:
    int _a;
    int _b;
    mutable int _cache = 0;
    std::vector<int> _seen{1, 2};
};
enum class Kind { A, B };
inline constexpr int Limit = 3;
inline const std::string Prefix = "p";
constexpr const char* const Names[] = {"a", "b"};
using Callback = std::function<void(int)>;
static int Helper(int x) { const int twice = x * 2; return twice; }
inline int Count(const IThing& thing) { return thing.Count(); }
struct Forward;
namespace { constexpr int hidden = 1; }
}  // namespace Game
// static int commented = 0;
inline const char* text = nullptr == nullptr ? "static int s = 0;" : "";
""", 40),  # the last line is state (a pointer to const) and must be named, nothing before it
    ("interface with only constants and functions", "IThing.h", """
#include <memory>
namespace Game {
class IThing {
public:
    static constexpr int SeatCount = 4;
    static std::shared_ptr<IThing> Instance();
    virtual ~IThing() = default;
    virtual int Count() const { static const int base = 1; return base; }
};
inline std::shared_ptr<IThing> IThing::Instance() { return nullptr; }
}  // namespace Game
""", None),
    ("plain record", "Record.h", """
#include <string>
struct Record {
    int a = 0;
    std::string name;
    static constexpr int Max = 9;
    static Record Make() { return {}; }
};
""", None),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return result.returncode, result.stdout


class MutableStateInHeadersSeenFromBelow(unittest.TestCase):
    def test_cases(self):
        for name, header, text, line in CASES:
            with self.subTest(name):
                files = {
                    "engine/User.cpp": f'#include "table/{header}"\n',
                    "table/" + header: text,
                    "table/Detail.h": "#pragma once\ninline int detailCount = 0;\n",
                }
                code, out = run_check(files)
                if line is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn("engine/User.cpp:1: layering: table/" + header, out)
                    where = "table/Detail.h:2" if "Detail.h" in text else f"table/{header}:{line}"
                    self.assertIn(f" at {where}", out)

    def test_state_seen_from_its_own_folder_or_above_passes(self):
        text = "struct IThing { static inline IThing* _instance = nullptr; };\n"
        code, out = run_check({"table/IThing.h": text, "table/User.cpp": '#include "table/IThing.h"\n',
                               "hud/User.cpp": '#include "table/IThing.h"\n'})
        self.assertEqual(code, 0, out)

    def test_message_says_why(self):
        code, out = run_check({"engine/User.cpp": '\n#include "table/IThing.h"\n',
                               "table/IThing.h": "struct IThing {\n    static inline IThing* _instance = nullptr;\n};\n"})
        self.assertEqual(code, 1)
        self.assertIn("engine/User.cpp:2: layering: table/IThing.h of table/, above engine/, holds mutable static "
                      "state (`static inline IThing* _instance` at table/IThing.h:2, a `static inline` variable", out)


if __name__ == "__main__":
    unittest.main()
