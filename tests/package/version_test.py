#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# One version, written once in debian/changelog: the build's version is its
# newest entry's; NEWS.md tells every entry's changes, under the same version
# and date; the metainfo's releases and the manual pages the build made carry
# them, the releases with NEWS.md's text; README and the manuals name this
# version's files. Then Version.cmake and News.cmake on small made-up
# changelogs and NEWS files: what they read, and what they refuse.
# Usage: version_test.py CMAKE VERSION SOURCE-DIR MADE-DIR
# (MADE-DIR: the build folder's packaging/)
import email.utils
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
failures = 0


def fail(what):
    global failures
    print(f"FAIL: {what}", file=sys.stderr)
    failures += 1


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def changelog_entries(text):
    """[(version, YYYY-MM-DD)] of a Debian changelog, newest first."""
    versions = re.findall(r"^mixcalc \(([^)]+)\) ", text, re.MULTILINE)
    dates = [email.utils.parsedate_to_datetime(d).strftime("%Y-%m-%d")
             for d in re.findall(r"^ -- .+?>  (.+)$", text, re.MULTILINE)]
    return list(zip(versions, dates)) if len(versions) == len(dates) else None


def news_entries(text):
    """{(version, date): {"en"|"ja": [(kind, text)]}} of NEWS.md, and the
    versions in their order. kind is p or li; the text without any white
    space, so that how a line was broken does not count."""
    entries, order, blocks, lang = {}, [], None, None
    kind = None
    for line in text.splitlines():
        m = re.fullmatch(r"## (\S+) \((\S+)\)", line)
        if m:
            order.append((m[1], m[2]))
            entries[order[-1]] = {"en": [], "ja": []}
            lang = None
            continue
        if line in ("### English", "### 日本語"):
            lang = "en" if line == "### English" else "ja"
            blocks = entries[order[-1]][lang]
            kind = None
            continue
        if lang is None:
            continue
        if not line.strip():
            kind = None
        elif line.startswith("- "):
            blocks.append(["li", line[2:]])
            kind = "li"
        elif kind is not None:
            blocks[-1][1] += line
        else:
            blocks.append(["p", line])
            kind = "p"
    for entry in entries.values():
        for lang in entry:
            entry[lang] = [(k, re.sub(r"\s+", "", t)) for k, t in entry[lang]]
    return entries, order


def metainfo_releases(path):
    """[(version, date, {"en"|"ja": [(kind, text)]})] of a metainfo file."""
    out = []
    for release in ET.parse(path).getroot().iterfind("releases/release"):
        texts = {"en": [], "ja": []}
        for element in release.iterfind("description//*"):
            if element.tag in ("p", "li"):
                lang = element.get(XML_LANG, "en")
                texts.setdefault(lang, []).append((element.tag, re.sub(r"\s+", "", element.text or "")))
        out.append((release.get("version"), release.get("date"), texts))
    return out


def check_sources(version, src, made):
    changelog = changelog_entries(read(os.path.join(src, "debian/changelog")))
    if not changelog:
        fail("debian/changelog: its entries' headings and dates do not pair up")
        return
    if changelog[0][0] != version:
        fail(f"the build's version is {version}, debian/changelog's newest entry {changelog[0][0]}")
    date = changelog[0][1]

    news, order = news_entries(read(os.path.join(src, "NEWS.md")))
    if order != changelog:
        fail(f"NEWS.md's versions and dates {order} are not debian/changelog's {changelog}")
    for key, entry in news.items():
        if not entry["en"] or not entry["ja"]:
            fail(f"NEWS.md {key[0]}: no English or no Japanese text")
        elif [k for k, _ in entry["en"]] != [k for k, _ in entry["ja"]]:
            fail(f"NEWS.md {key[0]}: the English and the Japanese text are not of one shape")

    for prog in ("mixsum", "mixprod"):
        path = os.path.join(made, f"org.example.mixcalc.{prog}.metainfo.xml")
        releases = metainfo_releases(path)
        if [(v, d) for v, d, _ in releases] != order:
            fail(f"{path}: releases {[(v, d) for v, d, _ in releases]}, NEWS.md {order}")
        for v, d, texts in releases:
            entry = news.get((v, d))
            if entry is not None and texts != entry:
                fail(f"{path}: release {v} says {texts}, NEWS.md {entry}")
        path = os.path.join(made, f"{prog}.1")
        th = re.search(r"^\.TH .*$", read(path), re.MULTILINE)
        want = f'.TH {prog.upper()} 1 {date} "mixcalc {version}" "User Commands"'
        if not th or th[0] != want:
            fail(f"{path}: {th[0] if th else 'no .TH line'}, not {want}")

    # The downloads and the list entry as the documents name them.
    named = [re.compile(r"mixcalc-(\d+\.\d+\.\d+)-windows-x64\.(?:msi|zip)"),
             re.compile(r"mix(?:sum|prod)_(\d+\.\d+\.\d+)_amd64\.deb"),
             re.compile(r"mixcalc (\d+\.\d+\.\d+)")]
    for doc in ("README.md", "docs/manual.md", "docs/windows.md"):
        text = read(os.path.join(src, doc))
        found = [(m[0], m[1]) for pattern in named for m in pattern.finditer(text)]
        if not found:
            fail(f"{doc} names no versioned download")
        for whole, v in found:
            if v != version:
                fail(f"{doc} names {whole}, of version {v}, not {version}")


def run_cmake(cmake, work, changelog, news):
    """Version.cmake in a made-up tree: (exit status, its output)."""
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(os.path.join(tree, "debian"))
    shutil.copytree(os.path.join(SRC, "packaging"), os.path.join(tree, "packaging"),
                    ignore=lambda d, names: [n for n in names if not n.endswith(".cmake")])
    with open(os.path.join(tree, "debian/changelog"), "w", encoding="utf-8") as f:
        f.write(changelog)
    with open(os.path.join(tree, "NEWS.md"), "w", encoding="utf-8") as f:
        f.write(news)
    driver = os.path.join(tree, "driver.cmake")
    with open(driver, "w", encoding="utf-8") as f:
        f.write('include(${CMAKE_CURRENT_LIST_DIR}/packaging/Version.cmake)\n'
                'file(WRITE ${CMAKE_CURRENT_LIST_DIR}/out.txt '
                '"${MIXCALC_VERSION} ${MIXCALC_RELEASE_DATE}\\n${MIXCALC_RELEASES}")\n')
    proc = subprocess.run([cmake, "-P", driver], capture_output=True, text=True)
    out = os.path.join(tree, "out.txt")
    return proc.returncode, read(out) if proc.returncode == 0 else proc.stderr


def entry(version, date):
    return (f"mixcalc ({version}) unstable; urgency=medium\n\n  * A change.\n\n"
            f" -- A. Maintainer <a@example.org>  {date}\n\n")


def news(*sections):
    return "# Title\n\nWhat this file is.\n\n" + "".join(sections)


def section(version, date, ja, en):
    return f"## {version} ({date})\n\n### 日本語\n\n{ja}\n\n### English\n\n{en}\n\n"


def check_fixtures(cmake, work):
    good_news = news(
        section("1.1.0", "2027-03-06", "版の説明、\n二行目。\n\n- 一つ目\n- 二つ目は\n  続きます", "A <new> & better\nversion.\n\n- one\n- two\n  goes on"),
        section("1.0.0", "2026-12-16", "最初。", "First."))
    two = entry("1.1.0", "Sat, 06 Mar 2027 09:00:00 +0900") + entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000")
    status, out = run_cmake(cmake, work, two, good_news)
    if status != 0:
        fail(f"Version.cmake refused a good changelog and NEWS: {out}")
    else:
        head, releases = out.split("\n", 1)
        if head != "1.1.0 2027-03-06":
            fail(f"Version.cmake read '{head}', not '1.1.0 2027-03-06'")
        wanted = [
            '<release version="1.1.0" date="2027-03-06">',
            "<p>A &lt;new&gt; &amp; better version.</p>",
            '<p xml:lang="ja">版の説明、二行目。</p>',
            "<li>two goes on</li>",
            '<li xml:lang="ja">二つ目は続きます</li>',
            '<release version="1.0.0" date="2026-12-16">',
        ]
        at = 0
        for want in wanted:
            found = releases.find(want, at)
            if found < 0:
                fail(f"News.cmake's releases lack, or misplace, {want}:\n{releases}")
                break
            at = found
        if releases.count("<ul>") != 1 or releases.count("<li") != 4:
            fail(f"News.cmake did not make the four items one list:\n{releases}")
        try:
            ET.fromstring(f"<releases>{releases}</releases>")
        except ET.ParseError as e:
            fail(f"News.cmake's releases are not XML ({e}):\n{releases}")

    one = entry("1.0.0", "Sun, 6 Dec 2026 11:00:00 +0000")
    status, out = run_cmake(cmake, work, one, news(section("1.0.0", "2026-12-06", "最初。", "First.")))
    if status != 0 or not out.startswith("1.0.0 2026-12-06\n"):
        fail(f"a day of one digit: {out}")

    refused = [
        ("a version of another form", entry("1.1.0-rc1", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news(section("1.1.0", "2026-12-16", "一。", "One."))),
        ("a version of two numbers", entry("1.1", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news(section("1.1.0", "2026-12-16", "一。", "One."))),
        ("NEWS without the changelog's version", two,
         news(section("1.0.0", "2026-12-16", "最初。", "First."))),
        ("NEWS with another date", entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news(section("1.0.0", "2026-12-17", "最初。", "First."))),
        ("a language's text missing", entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news("## 1.0.0 (2026-12-16)\n\n### English\n\nFirst.\n")),
        ("a list in one language, a paragraph in the other", entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news(section("1.0.0", "2026-12-16", "- 最初。", "First."))),
        ("an item more in one language", entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news(section("1.0.0", "2026-12-16", "- 一\n- 二", "- one"))),
        ("a version's heading without its date", entry("1.0.0", "Wed, 16 Dec 2026 11:00:00 +0000"),
         news("## 1.0.0\n\n### 日本語\n\n最初。\n\n### English\n\nFirst.\n")),
    ]
    for what, changelog, text in refused:
        status, out = run_cmake(cmake, work, changelog, text)
        if status == 0:
            fail(f"{what}: Version.cmake took it and read {out.splitlines()[0]!r}")


if len(sys.argv) != 5:
    print("usage: version_test.py CMAKE VERSION SOURCE-DIR MADE-DIR", file=sys.stderr)
    sys.exit(2)
CMAKE, VERSION, SRC, MADE = sys.argv[1:]
check_sources(VERSION, SRC, MADE)
with tempfile.TemporaryDirectory() as work:
    check_fixtures(CMAKE, work)
if failures:
    sys.exit(1)
print("version: one, from debian/changelog, everywhere")
