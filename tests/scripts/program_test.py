#!/usr/bin/env python3
"""Runs the game's own program headless, a player's first start and the start after it, each until
the table is up, and checks what it prints: each run exits 0 and logs no error, the second start
finds the first one's data, and a build that is not a development build refuses --debug."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
DEVELOPMENT = False


def run(*args, timeout=600):
    result = subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=timeout)
    return result.returncode, result.stdout + result.stderr


def error_lines(output):
    return [line for line in output.splitlines() if line.startswith("E ")]


class ProgramTest(unittest.TestCase):
    def test_a_first_start_and_the_next_run_and_quit_with_no_error_logged(self):
        with tempfile.TemporaryDirectory() as data:
            for launch in (1, 2):
                with self.subTest(launch=launch):
                    code, output = run("--headless", f"--persistent-data={data}")
                    self.assertEqual(error_lines(output), [], output[-2000:])
                    self.assertEqual(code, 0, output[-2000:])
                    self.assertIn(f"(launch {launch})", output)

    def test_debug_mode_is_refused_outside_a_development_build(self):
        if DEVELOPMENT:
            self.skipTest("a development build takes --debug")
        with tempfile.TemporaryDirectory() as data:
            code, output = run("--headless", "--debug", f"--persistent-data={data}")
        self.assertNotEqual(code, 0)
        self.assertIn("--debug needs a development build", output)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--development", action="store_true")
    options, rest = parser.parse_known_args()
    PROGRAM = options.program
    DEVELOPMENT = options.development
    unittest.main(argv=[sys.argv[0], *rest])
