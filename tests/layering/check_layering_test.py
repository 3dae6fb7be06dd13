#!/usr/bin/env python3
"""scripts/check-layering.py against the fixture tree beside this file.

The fixture follows every rule, so the check must pass on it as it stands. Each case then plants
one bad line into a fresh copy and expects exactly the errors it names, each at its file:line: a
check that reports nothing, or reports the wrong place, or also flags good lines, fails here.
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURE = HERE / "fixture"
CHECK = HERE.parent.parent / "scripts" / "check-layering.py"

# (name, file to change, line to append, [(place, text in the error)]); a place of None is the line
# just planted.
PLANTED = [
    ("subsystem includes content", "boats/Pawn.cpp", '#include "content/Scene.h"',
     [(None, 'game_boats includes "content/Scene.h" from game_content (content/), which '
             'boats/CMakeLists.txt does not declare')]),
    ("module reaches past what it declares", "util/Math.h", '#include "engine/render/Window.h"',
     [(None, 'game_util includes "engine/render/Window.h" from engine_render')]),
    ("engine includes a game header", "engine/core/Object.h", '#include "boats/Pawn.h"',
     [(None, 'engine_core includes "boats/Pawn.h" from game_boats')]),
    ("another module's detail", "content/Scene.cpp", '#include "boats/detail/PawnSupport.h"',
     [(None, '"boats/detail/PawnSupport.h" is private to boats/')]),
    ("another folder's detail inside the same module", "content/Scene.cpp",
     '#include "content/pieces/detail/RampMesh.h"',
     [(None, '"content/pieces/detail/RampMesh.h" is private to content/pieces/')]),
    ("detail from a folder that is no module", "app/main.cpp", '#include "engine/core/detail/Registry.h"',
     [(None, '"engine/core/detail/Registry.h" is private to engine/core/')]),
    ("a test outside the mirror of the folder", "tests/boats/PawnSupportTest.cpp",
     '#include "content/pieces/detail/RampMesh.h"',
     [(None, '"content/pieces/detail/RampMesh.h" is private to content/pieces/')]),
    ("module includes the app", "engine/core/Object.cpp", '#include "app/Options.h"',
     [(None, 'engine_core includes "app/Options.h", which belongs to no module')]),
    ("library the module does not declare", "boats/Pawn.cpp", "#include <btBulletDynamicsCommon.h>",
     [(None, "<btBulletDynamicsCommon.h> is from Bullet, which game_boats (boats/CMakeLists.txt) does not "
             "declare")]),
    ("platform header above the engine", "content/Scene.cpp", "#include <SDL.h>",
     [(None, "<SDL.h> is from SDL2, which game_content")]),
    ("library header written in quotes", "content/Scene.cpp", '#include "sqlite3.h"',
     [(None, '"sqlite3.h" is from SQLite3, which game_content')]),
    ("test framework inside a module", "util/Math.h", "#include <gtest/gtest.h>",
     [(None, "<gtest/gtest.h> is from GTest, which game_util")]),
    ("quoted include of nothing", "boats/Pawn.cpp", '#  include "boats/Missing.h"',
     [(None, '"boats/Missing.h" names no file in the tree')]),
]

# Changes to a CMakeLists.txt line: (name, file, old text, new text, [(file:line, text in the error)])
REDECLARED = [
    # The commented-out call must not count as a second module in boats/.
    ("arrow up to content", "boats/CMakeLists.txt", "game_util)", "game_util game_content)  # wakeflip_module(ghost)",
     [("boats/CMakeLists.txt:2", "game_boats (boats/) may not depend on game_content (content/): a subsystem "
                                 "never depends on content/"),
      ("boats/CMakeLists.txt:2", "game_boats declares game_content but includes none of its headers"),
      ("content/CMakeLists.txt:1", "module dependencies form a cycle: game_boats -> game_content -> game_boats")]),
    ("engine depends on the game", "engine/core/CMakeLists.txt", "wakeflip_module(engine_core)",
     "wakeflip_module(engine_core DEPENDS game_util)",
     [("engine/core/CMakeLists.txt:1", "engine_core (engine/core/) may not depend on game_util (util/): engine/ "
                                       "knows no game module"),
      ("util/CMakeLists.txt:1", "module dependencies form a cycle: engine_core -> game_util -> engine_core"),
      ("engine/core/CMakeLists.txt:1", "engine_core declares game_util but includes none of its headers")]),
    ("cycle between subsystems", "util/CMakeLists.txt", "DEPENDS engine_core)", "DEPENDS engine_core game_boats)",
     [("util/CMakeLists.txt:1", "module dependencies form a cycle: game_boats -> game_util -> game_boats"),
      ("util/CMakeLists.txt:1", "game_util declares game_boats but includes none of its headers")]),
    ("unused module", "content/CMakeLists.txt", "engine_core game_boats)", "engine_core engine_render game_boats)",
     [("content/CMakeLists.txt:1", "game_content declares engine_render but includes none of its headers: drop it")]),
    ("unused library", "util/CMakeLists.txt", "DEPENDS engine_core)", "DEPENDS engine_core\n  SDL2::SDL2)",
     [("util/CMakeLists.txt:2", "game_util declares SDL2::SDL2 but includes none of its headers: drop it")]),
    ("unknown target", "util/CMakeLists.txt", "DEPENDS engine_core)", "DEPENDS engine_core Foo::Bar)",
     [("util/CMakeLists.txt:1", "game_util declares Foo::Bar, which is neither a module nor a known library")]),
    ("pkg-config target of another folder", "util/CMakeLists.txt", "DEPENDS engine_core)",
     "DEPENDS engine_core PkgConfig::GLES)",
     [("util/CMakeLists.txt:1", "game_util declares PkgConfig::GLES, which is neither a module nor a known library")]),
    ("dependency dropped that is used", "boats/CMakeLists.txt", "engine_core engine_render", "engine_core",
     [("boats/Pawn.cpp:6", 'game_boats includes "engine/render/Window.h" from engine_render (engine/render/), '
                           'which boats/CMakeLists.txt does not declare')]),
    ("library target dropped that is used", "engine/render/CMakeLists.txt", "PRIVATE_DEPENDS PkgConfig::GLES", "",
     [("engine/render/Window.cpp:3", "<GLES3/gl3.h> is from glesv2, which engine_render")]),
]


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    errors = [line for line in result.stdout.splitlines() if not line.startswith(("hint:", "check-layering:"))]
    return result.returncode, errors, result.stdout + result.stderr


class LayeringCheckTest(unittest.TestCase):
    def setUp(self):
        self.fresh_tree()

    def fresh_tree(self):
        """A new copy of the fixture in its own scratch folder, removed when the test ends."""
        self.scratch = Path(tempfile.mkdtemp(prefix="check-layering-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.tree = self.scratch / "tree"
        shutil.copytree(FIXTURE, self.tree)

    def assert_errors(self, expected):
        code, errors, output = run_check(self.tree)
        self.assertEqual(code, 1, output)
        self.assertEqual(len(errors), len(expected), output)
        for place, text in expected:
            self.assertTrue(any(e.startswith(place + ": ") and text in e for e in errors),
                            f"expected '{place}: ...{text}...' in:\n{output}")

    def test_fixture_passes(self):
        code, errors, output = run_check(self.tree)
        self.assertEqual(code, 0, output)
        self.assertEqual(errors, [])
        self.assertIn("5 modules", output)

    def test_planted_includes_fail_at_their_line(self):
        for name, rel, line, expected in PLANTED:
            with self.subTest(name):
                self.fresh_tree()
                path = self.tree / rel
                before = path.read_text()
                path.write_text(before + line + "\n")
                at = f"{rel}:{before.count(chr(10)) + line.count(chr(10)) + 1}"
                self.assert_errors([(place or at, text) for place, text in expected])

    def test_changed_declarations(self):
        for name, rel, old, new, expected in REDECLARED:
            with self.subTest(name):
                self.fresh_tree()
                path = self.tree / rel
                text = path.read_text()
                self.assertIn(old, text)
                path.write_text(text.replace(old, new))
                self.assert_errors(expected)

    def test_nested_project_is_skipped(self):
        # The fixture inside the real tree is never read as part of it: planting a bad include in a
        # tree that holds the fixture as a nested project leaves the outer check unaffected.
        outer = self.scratch / "outer"
        shutil.copytree(FIXTURE, outer)
        shutil.copytree(FIXTURE, outer / "tests" / "layering" / "fixture")
        bad = outer / "tests" / "layering" / "fixture" / "boats" / "Pawn.cpp"
        bad.write_text(bad.read_text() + '#include "content/Scene.h"\n')
        code, errors, output = run_check(outer)
        self.assertEqual(code, 0, output)
        # Without its project() line it is just another folder, and its bad line is found.
        top = outer / "tests" / "layering" / "fixture" / "CMakeLists.txt"
        top.write_text(top.read_text().replace("project(", "message("))
        code, errors, output = run_check(outer)
        self.assertEqual(code, 1, output)
        self.assertTrue(any(e.startswith("tests/layering/fixture/") for e in errors), output)

    def test_hint_names_the_lines_to_change(self):
        cmake = self.tree / "boats" / "CMakeLists.txt"
        cmake.write_text(cmake.read_text().replace("engine_core engine_render", "engine_core engine_render game_content"))
        pawn = self.tree / "boats" / "Pawn.h"
        pawn.write_text(pawn.read_text().replace('#include "util/Math.h"', '#include "util/Math.h"\n#include <AL/al.h>'))
        _, _, output = run_check(self.tree)
        self.assertIn("hint: boats/CMakeLists.txt: game_boats: declare OpenAL::OpenAL; drop game_content", output)


if __name__ == "__main__":
    unittest.main()
