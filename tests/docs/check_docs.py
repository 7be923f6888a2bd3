#!/usr/bin/python3
"""Checks that the documents name only what exists.

Reads the README, every docs/*.md and the manual page, and takes each text
they set in code font: a Markdown code span (`...`), or a bold word of the
manual page. It fails on one that names

  - a file or folder of the repository that does not exist (`ui/edit.cpp`,
    `tests/fuzz/corpus/<target>/`, a bare `support.h`);
  - a CTest test that the build folder does not register (`ui.form1`,
    `fuzz.<target>.corpus`, `CommaLocale.ChangesNoNumberReadOrWritten`);
  - a function, class or member that the sources do not define
    (`TForm1::MaskEdit1Change`, `calc::feedRates`, `showSpeeds`,
    `layoutKeepsEveryTextVisible`).

What it cannot place it leaves alone: a command (a text with a blank), a
word of plain English, an environment variable, a Qt or standard name, a
build folder or an absolute path.

  check_docs.py --ctest CTEST --build DIR [--left-out NAME]... [DOC]...
  check_docs.py --ctest CTEST --build DIR --expect TEXT... DOC

With --expect it checks itself: the documents must show exactly the faults
named, no more and no fewer.
"""

import argparse
import fnmatch
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The endings of the repository's own files, so that a bare `support.h` is a
# file and `ui.form1` a test.
FILE_ENDINGS = (
    ".cpp", ".h", ".sh", ".py", ".md", ".txt", ".cmake", ".in", ".png", ".svg", ".xml",
    ".desktop", ".rc", ".supp", ".1", ".json",
)

SOURCE_ENDINGS = (".cpp", ".h", ".in", ".py", ".sh", ".cmake")
SOURCE_NAMES = ("CMakeLists.txt", "Makefile", "run")


def repository_files():
    """Every file and folder below the root, as relative paths; the build
    folders and Git's own are left out."""
    files, folders = [], []
    for top, dirs, names in os.walk(ROOT):
        rel = os.path.relpath(top, ROOT)
        if rel == ".":
            dirs[:] = [d for d in dirs if not d.startswith("build") and d != ".git"]
        else:
            folders.append(rel.replace(os.sep, "/"))
        prefix = "" if rel == "." else rel.replace(os.sep, "/") + "/"
        files.extend(prefix + name for name in names)
    return files, folders


def strip_comments(path, text):
    if path.endswith((".cpp", ".h")) or path.endswith(".cpp.in"):
        text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
        return re.sub(r"//[^\n]*", " ", text)
    return re.sub(r"(^|\s)#[^\n]*", r"\1", text)


class Sources:
    """The names the sources define: every identifier outside comments, and
    for each class or namespace the files that open its body."""

    def __init__(self, files):
        self.words = set()
        self.scopes = {}  # name -> set of identifiers of the files that open it
        self.qualified = set()  # "A::b" as the sources write it
        for path in files:
            name = os.path.basename(path)
            if not (path.endswith(SOURCE_ENDINGS) or name in SOURCE_NAMES):
                continue
            if path.startswith(("docs/", "tests/docs/")):
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = strip_comments(path, f.read())
            words = set(re.findall(r"[A-Za-z_]\w*", text))
            self.words |= words
            self.qualified |= set(re.findall(r"\b(\w+::\w+)\b", text))
            opened = re.findall(
                r"\b(?:class|struct|union|namespace)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{", text)
            opened += re.findall(r"^class\s+(\w+)\s*(?:\([^)]*\))?:", text, flags=re.M)  # Python
            for scope in opened:
                self.scopes.setdefault(scope, set()).update(words)

    def defines(self, name):
        return name in self.words

    def defines_member(self, scope, member):
        if f"{scope}::{member}" in self.qualified:
            return True
        return member in self.scopes.get(scope, ())


def registered_tests(ctest, build):
    out = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                         capture_output=True, text=True).stdout
    return [test["name"] for test in json.loads(out)["tests"]]


def pattern(text):
    """A text with <placeholders> or * as a shell pattern."""
    return re.sub(r"<[^>]*>", "*", text)


def unescape_groff(text):
    for escape, plain in (("\\-", "-"), ("\\(aq", "'"), ("\\&", ""), ("\\(mu", "x"),
                          ("\\(di", "/"), ("\\e", "\\")):
        text = text.replace(escape, plain)
    return text


def groff_arguments(text):
    return [a.strip('"') for a in re.findall(r'"[^"]*"|\S+', text)]


def code_texts(path):
    """(line number, text) of every text the document sets in code font."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    if path.endswith(".md"):
        fenced = False
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith("```"):
                fenced = not fenced
                continue
            if fenced or line.startswith("    "):
                continue
            found += [(number, span) for span in re.findall(r"`([^`]+)`", line)]
        return found
    # A manual page: the bold words.
    for number, line in enumerate(lines, 1):
        line = unescape_groff(line)
        macro = re.match(r"\.(B|BR|RB|BI|IB)\s+(.*)", line)
        if macro:
            kind, args = macro.group(1), groff_arguments(macro.group(2))
            if kind == "B":
                bold = [" ".join(args)]
            else:
                first = 0 if kind in ("BR", "BI") else 1
                bold = args[first::2]
            found += [(number, word) for word in bold]
        found += [(number, word) for word in re.findall(r"\\fB(.*?)\\f[PR]", line)]
    return found


class Checker:
    def __init__(self, tests, left_out):
        self.files, self.folders = repository_files()
        self.top_folders = {folder.split("/")[0] for folder in self.folders}
        self.sources = Sources(self.files)
        self.tests = set(tests) | set(left_out)
        self.test_families = {name.split(".")[0] for name in self.tests}

    def path_exists(self, text):
        want = pattern(text.rstrip("/"))
        everything = self.folders if text.endswith("/") else self.files + self.folders
        if "/" in want:
            return any(fnmatch.fnmatchcase(p, want) or fnmatch.fnmatchcase(p, "*/" + want)
                       for p in everything)
        return any(fnmatch.fnmatchcase(p.rsplit("/", 1)[-1], want) for p in everything)

    def fault(self, text):
        """What is wrong with a text in code font, or None."""
        text = text.strip()
        if not text:
            return None
        # A call or a member reached through a pointer, as the code writes
        # it (`RGCarbide->setItemIndex(-1)`, `showSpeeds(300, 800, 1)`): each
        # name in it.
        call = re.fullmatch(r"(\w+(?:->\w+)*)\((.*)\)", text, flags=re.S)
        if call and call.group(2) or "->" in text:
            names = re.findall(r"\w+", call.group(1) if call else text)
            faults = [self.fault(n) for n in names if not n.isdigit()]
            return next((f for f in faults if f), None)
        if re.search(r"\s", text):
            return None  # a command or a phrase
        # A file or folder of the repository: a path from one of its top
        # folders, or a file's name alone. A path elsewhere (`/proc/...`, a
        # build folder, a folder of the installed program) is not its own.
        if "/" in text:
            if text.split("/")[0] not in self.top_folders:
                return None
            return None if self.path_exists(text) else "no such file or folder"
        if text.endswith(FILE_ENDINGS):
            if "<" in text or "*" in text:
                return None  # a file a run writes, such as session-failure-<seed>.txt
            if self.path_exists(text) or self.path_exists(text + ".in"):
                return None  # a file the build writes from its template is named too
            return "no such file or folder"
        # A CTest test.
        if re.fullmatch(r"[A-Za-z*][\w<>*-]*(\.[\w<>*-]+)+", text):
            if text.split(".")[0] not in self.test_families and not text.startswith("*."):
                return None
            want = pattern(text)
            if any(fnmatch.fnmatchcase(name, want) for name in self.tests):
                return None
            return "no such test registered"
        # A function, class or member.
        name = text[:-2] if text.endswith("()") else text
        qualified = re.fullmatch(r"(\w+(?:::\w+)*)::(\w+)", name)
        if qualified:
            scope, member = qualified.group(1).split("::")[-1], qualified.group(2)
            if re.match(r"Q[A-Z]|Qt$|std$", qualified.group(1)):
                return None
            if not self.sources.defines(scope):
                return f"the sources define no {scope}"
            if not self.sources.defines_member(scope, member):
                return f"{scope} has no {member}"
            return None
        if not re.fullmatch(r"[A-Za-z_]\w*", name) or re.match(r"Q[A-Z]", name):
            return None
        code_shaped = (text.endswith("()") or re.search(r"[a-z][A-Z]|[A-Z]{2}[a-z]", name)
                       or re.search(r"[a-z0-9]_[a-z0-9]", name)
                       or re.fullmatch(r"[A-Z][a-z]+\d*", name))
        if code_shaped and not self.sources.defines(name) and not self.path_exists(name):
            return "the sources define no such name"
        return None

    def check(self, documents):
        faults = []
        for document in documents:
            for number, text in code_texts(document):
                fault = self.fault(text)
                if fault:
                    faults.append((os.path.relpath(document, ROOT), number, text, fault))
        return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--left-out", action="append", default=[],
                        help="a test this build leaves out on purpose")
    parser.add_argument("--expect", nargs="+", help="the faults the documents must show")
    parser.add_argument("documents", nargs="*")
    args = parser.parse_args()
    documents = args.documents or (
        [os.path.join(ROOT, "README.md")]
        + sorted(os.path.join(ROOT, "docs", f) for f in os.listdir(os.path.join(ROOT, "docs"))
                 if f.endswith(".md"))
        + [os.path.join(ROOT, "resources", "man", "velmorin.1")])
    checker = Checker(registered_tests(args.ctest, args.build), args.left_out)
    faults = checker.check(documents)
    for document, number, text, fault in faults:
        print(f"{document}:{number}: `{text}`: {fault}")
    if args.expect is not None:
        shown = sorted(text for _, _, text, _ in faults)
        if shown != sorted(args.expect):
            print(f"expected exactly {sorted(args.expect)}, found {shown}")
            return 1
        print(f"the check finds the {len(shown)} faults it should")
        return 0
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
