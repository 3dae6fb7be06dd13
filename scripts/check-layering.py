#!/usr/bin/env python3
"""Checks that every module includes only what its CMakeLists.txt declares.

Usage: scripts/check-layering.py [ROOT]   (ROOT defaults to the project folder)

A module is a folder whose CMakeLists.txt calls wakeflip_module(NAME DEPENDS ... PRIVATE_DEPENDS ...);
it owns every file below it that no deeper module claims. For each #include the check finds the
header in the tree (beside the including file first, then from ROOT, as the compiler does with
ROOT on the include path) and fails, naming file:line, when
  - a module includes a header of a module it does not declare (its own DEPENDS/PRIVATE_DEPENDS,
    not something it happens to get through another module: the arrow must be written down),
  - a module includes a header that belongs to no module (app/, tests/, tools/ ...),
  - any file includes a detail/ header from outside the folder that holds that detail/,
  - a module includes a third-party library header (SDL, Bullet, OpenAL ...) it does not declare,
  - a quoted include names no file in the tree.
It also fails when a module declares a module or library it never includes (drop the line), when
an engine module declares a game module, when a subsystem declares content/ (arrows point down),
and when the declared module dependencies form a cycle.

Nested CMake projects (a CMakeLists.txt with its own project() call, such as the check's own
fixture tree under tests/) are trees of their own and are skipped.
"""

import os
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}

# Third-party headers and the library each one belongs to. An angle include that matches none of
# these is taken as the C/C++ standard library or the operating system.
HEADER_LIBRARIES = [
    (re.compile(r"^(SDL2/)?SDL_ttf\.h$"), "SDL2_ttf"),
    (re.compile(r"^(SDL2/)?SDL[^/]*\.h$"), "SDL2"),
    (re.compile(r"^(GLES2|GLES3|KHR)/"), "glesv2"),
    (re.compile(r"^EGL/"), "egl"),
    (re.compile(r"^AL/"), "OpenAL"),
    (re.compile(r"^(btBullet\w*Common\.h$|BulletCollision/|BulletDynamics/|LinearMath/|BulletSoftBody/)"), "Bullet"),
    (re.compile(r"^sqlite3\.h$"), "SQLite3"),
    (re.compile(r"^curl/"), "CURL"),
    (re.compile(r"^nlohmann/"), "nlohmann_json"),
    (re.compile(r"^(stb/|stb_\w+\.h$)"), "stb"),
    (re.compile(r"^fontconfig/"), "fontconfig"),
    (re.compile(r"^(gtest|gmock)/"), "GTest"),
    (re.compile(r"^benchmark/"), "benchmark"),
    (re.compile(r"^httplib\.h$"), "cpp-httplib"),
]

# CMake targets of third-party libraries and what they provide. PkgConfig::X targets are read from
# the pkg_check_modules() calls instead. Threads has no header of its own (std::thread), so it is
# never reported as unused.
LIBRARY_TARGETS = {
    "SDL2::SDL2": {"SDL2"},
    "SDL2::SDL2main": {"SDL2"},
    "OpenAL::OpenAL": {"OpenAL"},
    "bullet_libs": {"Bullet"},
    "SQLite::SQLite3": {"SQLite3"},
    "CURL::libcurl": {"CURL"},
    "nlohmann_json::nlohmann_json": {"nlohmann_json"},
    "Threads::Threads": {"Threads"},
}
HEADERLESS_LIBRARIES = {"Threads"}
# pkg-config names as the header table spells them.
PKG_CONFIG_NAMES = {"sdl2": "SDL2", "sdl2_ttf": "SDL2_ttf", "openal": "OpenAL", "bullet": "Bullet",
                    "sqlite3": "SQLite3", "libcurl": "CURL", "nlohmann_json": "nlohmann_json"}

# Option targets every module links; they are neither modules nor libraries.
NEUTRAL_TARGETS = {"wakeflip_options"}

SKIP_DIRS = {".git", ".ci", "assets", "__pycache__"}

# Tests mirror the source tree: tests/content/boats/ may test the private helpers of content/boats/.
TEST_MIRROR = "tests"

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Module:
    def __init__(self, name, folder, cmake_file, line):
        self.name = name
        self.folder = folder          # relative to ROOT, posix, "" never (root is not a module)
        self.cmake_file = cmake_file  # relative path of the CMakeLists.txt
        self.line = line              # line of the wakeflip_module call
        self.deps = []                # (target, line) in declaration order
        self.used_modules = set()
        self.used_libraries = set()
        self.missing = set()          # modules and libraries it includes but does not declare
        self.unused = set()           # targets it declares but never includes
        self.files = 0


def strip_cmake_comments(text):
    # Keeps line numbers: a comment is blanked up to its end of line. CMake's bracket comments are
    # not used in this project.
    out = []
    for line in text.split("\n"):
        in_quote = False
        cut = len(line)
        for i, ch in enumerate(line):
            if ch == '"':
                in_quote = not in_quote
            elif ch == "#" and not in_quote:
                cut = i
                break
        out.append(line[:cut])
    return "\n".join(out)


def cmake_calls(text, command):
    """Yields (line, [(token, line), ...]) for every call of command in comment-stripped text."""
    pattern = re.compile(r"\b" + re.escape(command) + r"\s*\(", re.IGNORECASE)
    for match in pattern.finditer(text):
        if match.start() > 0 and (text[match.start() - 1].isalnum() or text[match.start() - 1] == "_"):
            continue
        depth = 1
        i = match.end()
        while i < len(text) and depth:
            if text[i] == "(":
                depth += 1
            elif text[i] == ")":
                depth -= 1
            i += 1
        body_start = match.end()
        body = text[body_start:i - 1]
        tokens = []
        for tok in re.finditer(r'"[^"]*"|[^\s()]+', body):
            line = text.count("\n", 0, body_start + tok.start()) + 1
            tokens.append((tok.group(0).strip('"'), line))
        yield text.count("\n", 0, match.start()) + 1, tokens


def is_nested_project(folder, root):
    if folder == root:
        return False
    cmake = folder / "CMakeLists.txt"
    if not cmake.is_file():
        return False
    text = strip_cmake_comments(cmake.read_text(encoding="utf-8", errors="replace"))
    return re.search(r"^\s*project\s*\(", text, re.IGNORECASE | re.MULTILINE) is not None


def walk(root):
    """Yields (folder, filenames) of the tree, skipping build folders and nested projects."""
    for dirpath, dirnames, filenames in os.walk(root):
        folder = Path(dirpath)
        keep = []
        for d in sorted(dirnames):
            if d in SKIP_DIRS or d.startswith("."):
                continue
            if d == "build" or d.startswith("build-") or (folder / d / "CMakeCache.txt").exists():
                continue  # a build tree
            if is_nested_project(folder / d, root):
                continue
            keep.append(d)
        dirnames[:] = keep
        yield folder, sorted(filenames)


class Checker:
    def __init__(self, root):
        self.root = root.resolve()
        self.errors = []
        self.modules = {}          # name -> Module
        self.by_folder = {}        # folder -> Module
        self.pkg_targets = {}      # (folder, PkgConfig::X) -> set of libraries; seen in that folder and below
        self.sources = []

    def error(self, path, line, message):
        self.errors.append((str(path), line, message))

    def rel(self, path):
        return path.relative_to(self.root).as_posix()

    # --- reading the declarations ---

    def read_cmake(self):
        for folder, files in walk(self.root):
            if "CMakeLists.txt" in files:
                self.read_cmake_file(folder / "CMakeLists.txt")
            for f in files:
                if Path(f).suffix in SOURCE_SUFFIXES:
                    self.sources.append(folder / f)

    def read_cmake_file(self, path):
        text = strip_cmake_comments(path.read_text(encoding="utf-8", errors="replace"))
        rel = self.rel(path)
        for _, tokens in cmake_calls(text, "pkg_check_modules"):
            if not tokens:
                continue
            prefix = tokens[0][0]
            names = [t for t, _ in tokens[1:] if t not in {"REQUIRED", "QUIET", "IMPORTED_TARGET", "GLOBAL",
                                                              "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH"}]
            libs = set()
            for n in names:
                n = re.split(r"[<>=]", n)[0]
                libs.add(PKG_CONFIG_NAMES.get(n.lower(), n))
            self.pkg_targets[(self.rel(path.parent), "PkgConfig::" + prefix)] = libs
        for line, tokens in cmake_calls(text, "wakeflip_module"):
            if not tokens:
                self.error(rel, line, "wakeflip_module() without a name")
                continue
            folder = self.rel(path.parent)
            if folder == ".":
                self.error(rel, line, "the project folder itself cannot be a module")
                continue
            module = Module(tokens[0][0], folder, rel, line)
            for tok, tok_line in tokens[1:]:
                if tok in {"DEPENDS", "PRIVATE_DEPENDS"} or tok in NEUTRAL_TARGETS:
                    continue
                module.deps.append((tok, tok_line))
            if module.name in self.modules:
                other = self.modules[module.name]
                self.error(rel, line, f"module {module.name} is already declared in {other.cmake_file}:{other.line}")
                continue
            if folder in self.by_folder:
                self.error(rel, line, f"folder {folder}/ already holds module {self.by_folder[folder].name}")
                continue
            self.modules[module.name] = module
            self.by_folder[folder] = module

    def module_of(self, rel_path):
        """The module that owns a file: the deepest module folder above it."""
        parts = rel_path.split("/")[:-1]
        while parts:
            m = self.by_folder.get("/".join(parts))
            if m:
                return m
            parts.pop()
        return None

    def library_of_target(self, module, target):
        if target in LIBRARY_TARGETS:
            return LIBRARY_TARGETS[target]
        # Like CMake's own imported targets, a pkg_check_modules() target is seen in its folder and below.
        parts = module.folder.split("/")
        while True:
            libs = self.pkg_targets.get(("/".join(parts) or ".", target))
            if libs is not None or not parts:
                return libs
            parts.pop()

    def check_declarations(self):
        for m in self.modules.values():
            seen = set()
            for target, line in m.deps:
                if target in seen:
                    self.error(m.cmake_file, line, f"{m.name} declares {target} twice")
                seen.add(target)
                if target == m.name:
                    self.error(m.cmake_file, line, f"{m.name} depends on itself")
                elif target in self.modules:
                    dep = self.modules[target]
                    if layer(m.folder) < layer(dep.folder):
                        self.error(m.cmake_file, line,
                                   f"{m.name} ({m.folder}/) may not depend on {dep.name} ({dep.folder}/): "
                                   f"{layer_rule(m.folder)}")
                elif self.library_of_target(m, target) is None:
                    self.error(m.cmake_file, line,
                               f"{m.name} declares {target}, which is neither a module nor a known library "
                               f"(add it to LIBRARY_TARGETS in scripts/check-layering.py)")

    def check_cycles(self):
        state = {}
        stack = []

        def visit(name):
            state[name] = "open"
            stack.append(name)
            m = self.modules[name]
            for target, line in m.deps:
                if target not in self.modules or target == name:
                    continue
                if state.get(target) == "open":
                    cycle = stack[stack.index(target):] + [target]
                    self.error(m.cmake_file, line, "module dependencies form a cycle: " + " -> ".join(cycle))
                elif target not in state:
                    visit(target)
            stack.pop()
            state[name] = "done"

        for name in sorted(self.modules):
            if name not in state:
                visit(name)

    # --- reading the includes ---

    def resolve(self, including, kind, name):
        candidates = []
        if kind == '"':
            candidates.append(including.parent / name)
        candidates.append(self.root / name)
        for c in candidates:
            if c.is_file():
                try:
                    return Path(os.path.normpath(c)).relative_to(self.root).as_posix()
                except ValueError:
                    return None
        return None

    def check_sources(self):
        for path in self.sources:
            rel = self.rel(path)
            owner = self.module_of(rel)
            if owner:
                owner.files += 1
            try:
                lines = path.read_text(encoding="utf-8", errors="replace").split("\n")
            except OSError as e:
                self.error(rel, 0, f"cannot read: {e}")
                continue
            for number, text in enumerate(lines, 1):
                match = INCLUDE_LINE.match(text)
                if match:
                    self.check_include(rel, path, owner, number, match.group(1), match.group(2).strip())

    def check_include(self, rel, path, owner, line, kind, name):
        target = self.resolve(path, kind, name)
        if target is None:
            library = next((lib for pattern, lib in HEADER_LIBRARIES if pattern.search(name)), None)
            if library is None and kind == '"':
                self.error(rel, line, f'"{name}" names no file in the tree')
                return
            if library is None or owner is None:
                return
            owner.used_libraries.add(library)
            if not any(library in (self.library_of_target(owner, t) or ()) for t, _ in owner.deps):
                owner.missing.add(library)
                shown = f"<{name}>" if kind == "<" else f'"{name}"'
                self.error(rel, line, f"{shown} is from {library}, which {owner.name} ({owner.cmake_file}) does "
                                      f"not declare")
            return

        # A detail/ folder is private to the folder that holds it.
        parts = target.split("/")
        if "detail" in parts[:-1]:
            holder = "/".join(parts[:parts.index("detail")])
            inside = rel.startswith(holder + "/") or rel.startswith(TEST_MIRROR + "/" + holder + "/")
            if holder and not inside:
                self.error(rel, line, f'"{name}" is private to {holder}/ (its detail/ folder); include a public '
                                      f'header of {holder}/ instead')
                return

        if owner is None:
            return
        dep = self.module_of(target)
        if dep is owner:
            return
        if dep is None:
            self.error(rel, line, f'{owner.name} includes "{name}", which belongs to no module')
            return
        owner.used_modules.add(dep.name)
        if dep.name not in {t for t, _ in owner.deps}:
            owner.missing.add(dep.name)
            self.error(rel, line, f'{owner.name} includes "{name}" from {dep.name} ({dep.folder}/), which '
                                  f'{owner.cmake_file} does not declare')

    def check_unused(self):
        for m in self.modules.values():
            if m.files == 0:
                continue  # a folder whose code has not arrived yet
            for target, line in m.deps:
                if target in self.modules:
                    if self.modules[target].files == 0:
                        continue  # a placeholder: declaring it is the plan for code still to come
                    if target not in m.used_modules:
                        m.unused.add(target)
                        self.error(m.cmake_file, line, f"{m.name} declares {target} but includes none of its "
                                                       f"headers: drop it")
                    continue
                libs = self.library_of_target(m, target)
                if libs and not (libs & HEADERLESS_LIBRARIES) and not (libs & m.used_libraries):
                    m.unused.add(target)
                    self.error(m.cmake_file, line, f"{m.name} declares {target} but includes none of its headers: "
                                                   f"drop it")

    def run(self):
        self.read_cmake()
        if not self.modules:
            self.error(self.rel(self.root / "CMakeLists.txt") if (self.root / "CMakeLists.txt").exists() else ".",
                       0, "no wakeflip_module() found: nothing to check")
            return
        self.check_declarations()
        self.check_cycles()
        self.check_sources()
        self.check_unused()


# The three layers. A module may depend on modules of its own layer or lower ones.
def layer(folder):
    top = folder.split("/")[0]
    if top == "engine":
        return 0
    if top == "content":
        return 2
    return 1


def layer_rule(folder):
    return {0: "engine/ knows no game module", 1: "a subsystem never depends on content/",
            2: "content/ is the top module"}[layer(folder)]


def target_for(name):
    """The CMake target to declare for a module or library name, as the hint spells it."""
    for target, libs in LIBRARY_TARGETS.items():
        if name in libs:
            return target
    if name in PKG_CONFIG_NAMES.values() or any(name == lib for _, lib in HEADER_LIBRARIES):
        return f"<a PkgConfig:: target with {name}>"
    return name


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    if not root.is_dir():
        print(f"check-layering: {root} is not a folder", file=sys.stderr)
        return 2
    checker = Checker(root)
    checker.run()
    if checker.errors:
        for path, line, message in sorted(checker.errors, key=lambda e: (e[0], e[1], e[2])):
            print(f"{path}:{line}: {message}")
        for m in sorted(checker.modules.values(), key=lambda m: m.folder):
            if m.missing or m.unused:
                change = []
                if m.missing:
                    change.append("declare " + " ".join(sorted(target_for(name) for name in m.missing)))
                if m.unused:
                    change.append("drop " + " ".join(sorted(m.unused)))
                print(f"hint: {m.cmake_file}: {m.name}: {'; '.join(change)}")
        print(f"check-layering: {len(checker.errors)} layering error(s) in {checker.root}")
        return 1
    print(f"check-layering: {len(checker.modules)} modules, {len(checker.sources)} files, includes match "
          f"the declared dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
