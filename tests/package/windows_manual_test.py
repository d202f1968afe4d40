#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The Windows manual (README.txt beside the programs) as Manual.cmake makes it
# from docs/manual.md: a plain text file Notepad reads as UTF-8, Japanese
# first, then English, with no Markdown and nothing of the Linux set-up left.
# Small made-up manuals check the rules one by one, and that a marker left
# open or closed twice stops the build instead of dropping text.
# Usage: windows_manual_test.py CMAKE MANUAL.CMAKE MANUAL.MD
import os
import re
import subprocess
import sys
import tempfile

BOM = b"\xef\xbb\xbf"
# Words that belong to the Linux set-up only.
LINUX_WORDS = re.compile(r"\./dev\b|\b(apt|apt-get|dpkg|sudo|fcitx5|ibus|mozc|qt6ct|Debian|Linux)\b",
                         re.IGNORECASE)
MESSAGES = ["'…' は整数ではありません.", "結果が 4096 文字以上あります.", "0 による除算.",
            "整数のｵｰﾊﾞｰﾌﾛｰ."]

failures = 0


def fail(what):
    global failures
    print(f"FAIL: {what}", file=sys.stderr)
    failures += 1


def run(cmake, script, text, work, name):
    """Manual.cmake on TEXT (bytes); (exit status, output bytes or None, stderr)."""
    src = os.path.join(work, name + ".md")
    out = os.path.join(work, name + ".txt")
    with open(src, "wb") as f:
        f.write(text)
    proc = subprocess.run([cmake, f"-DIN={src}", f"-DOUT={out}", "-P", script],
                          capture_output=True, text=True)
    data = None
    if os.path.exists(out):
        with open(out, "rb") as f:
            data = f.read()
    return proc.returncode, data, proc.stderr


def width(text):
    # As a fixed-width Japanese font shows it: a CP932 byte per column.
    return len(text.encode("cp932"))


def check_underlines(lines, what):
    """Each line of '=' or '-' is as wide as the title above it."""
    for i, line in enumerate(lines):
        if re.fullmatch(r"=+|-+", line):
            if i == 0 or not lines[i - 1].strip():
                fail(f"{what}: line {i + 1}: a rule under no title")
            elif len(line) != width(lines[i - 1]):
                fail(f"{what}: line {i + 1}: {len(line)} × {line[0]!r} under "
                     f"{lines[i - 1]!r}, which is {width(lines[i - 1])} wide")


def check_file(data, what):
    """BOM, CRLF, no Markdown; returns the text's lines."""
    if not data.startswith(BOM):
        fail(f"{what}: no UTF-8 byte-order mark")
    body = data[len(BOM):] if data.startswith(BOM) else data
    if body.count(b"\n") != body.count(b"\r\n") or body.count(b"\r") != body.count(b"\r\n"):
        fail(f"{what}: a line end that is not CRLF")
    if not body.endswith(b"\r\n"):
        fail(f"{what}: the last line has no line end")
    text = body.decode("utf-8")
    for mark in ["**", "`", "](", "<!--", "-->"]:
        if mark in text:
            fail(f"{what}: Markdown left: {mark!r}")
    lines = text.split("\r\n")[:-1]
    for i, line in enumerate(lines):
        if line.startswith("#"):
            fail(f"{what}: line {i + 1} is still a Markdown heading: {line!r}")
    check_underlines(lines, what)
    return lines


def titles(lines, char):
    return [lines[i - 1] for i in range(1, len(lines)) if re.fullmatch(re.escape(char) + "+", lines[i])]


def main():
    if len(sys.argv) != 4:
        print("usage: windows_manual_test.py CMAKE MANUAL.CMAKE MANUAL.MD", file=sys.stderr)
        return 2
    cmake, script, manual = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        # The real manual.
        with open(manual, "rb") as f:
            source = f.read()
        status, data, err = run(cmake, script, source, work, "manual")
        if status != 0 or data is None:
            fail(f"Manual.cmake failed on {manual}: {err}")
        else:
            lines = check_file(data, "README.txt")
            text = "\n".join(lines)
            top = titles(lines, "=")
            if len(top) < 2:
                fail(f"README.txt: {len(top)} top-level titles, not a Japanese and an English one")
            else:
                if not lines or lines[0] != top[0] or not re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", top[0]):
                    fail(f"README.txt does not begin with a Japanese title: {lines[:1]}")
                if not any(t.isascii() for t in top[1:]):
                    fail(f"README.txt: no English title after the Japanese one: {top}")
            for match in LINUX_WORDS.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                fail(f"README.txt: line {line} names the Linux set-up: {match.group(0)!r}")
            # The Windows parts stay, in both languages (which version the
            # downloads' names carry is version_test.py's to check).
            for needle, times in [(r"msiexec /i mixcalc-[0-9.]+-windows-x64\.msi", 2),
                                  (r"mixcalc-[0-9.]+-windows-x64\.zip", 2), ("SmartScreen", 4),
                                  (r"Wine 8\.0", 2)]:
                count = len(re.findall(needle, text))
                if count < times:
                    fail(f"README.txt: {needle!r} {count} times, not {times} or more")
            # The messages as the programs show them, in each language's part.
            for message in MESSAGES:
                if text.count(message) < 2:
                    fail(f"README.txt: the message {message!r} is not in both parts")
            # What the source holds for Linux only is gone, and every heading
            # outside those blocks is there.
            kept = re.sub(r"^<!-- linux -->$.*?^<!-- /linux -->$", "", source.decode("utf-8"),
                          flags=re.MULTILINE | re.DOTALL)
            for heading in re.findall(r"^#+ (.*)$", kept, re.MULTILINE):
                if heading not in lines:
                    fail(f"README.txt: the heading {heading!r} is missing")

        # The rules, one made-up manual each.
        cases = [
            ("headings as wide as their titles, half-width katakana narrow",
             "# ｶﾀｶﾅ と ABC\n\n## 見出し ×\n\n### Deeper\n\ntext\n",
             "ｶﾀｶﾅ と ABC\r\n===========\r\n\r\n見出し ×\r\n---------\r\n\r\nDeeper\r\n\r\ntext\r\n"),
            ("Linux blocks go, Windows blocks stay without their markers",
             "# T\n\n<!-- linux -->\nsudo apt-get install x\n<!-- /linux -->\n"
             "<!-- windows -->\nmsiexec\n<!-- /windows -->\n<!-- a note -->\nend\n",
             "T\r\n=\r\n\r\nmsiexec\r\nend\r\n"),
            ("backticks and bold go, blank runs and trailing blanks shrink, CRLF input",
             "# T\r\n\r\n\r\n\r\nrun `mixsum.exe` **now**  \r\n\r\n\r\n",
             "T\r\n=\r\n\r\nrun mixsum.exe now\r\n"),
            ("the last line without a line end",
             "# T\n\nlast", "T\r\n=\r\n\r\nlast\r\n"),
        ]
        for name, given, want in cases:
            status, data, err = run(cmake, script, given.encode("utf-8"), work, "case")
            if status != 0 or data is None:
                fail(f"{name}: Manual.cmake failed: {err}")
            elif data != BOM + want.encode("utf-8"):
                fail(f"{name}: got {data[len(BOM):].decode('utf-8', 'replace')!r}, want {want!r}")
            else:
                check_file(data, name)

        broken = [
            ("a Linux block left open", "# T\n<!-- linux -->\nx\n"),
            ("a block closed that was not begun", "# T\nx\n<!-- /windows -->\n"),
            ("a block closed as the other kind", "# T\n<!-- linux -->\nx\n<!-- /windows -->\n"),
            ("a block inside a block", "# T\n<!-- windows -->\n<!-- linux -->\nx\n<!-- /linux -->\n<!-- /windows -->\n"),
            ("no heading at all", "just text\n"),
        ]
        for name, given in broken:
            status, _, _ = run(cmake, script, given.encode("utf-8"), work, "broken")
            if status == 0:
                fail(f"{name}: Manual.cmake accepted it")

    if failures:
        return 1
    print("windows manual: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
