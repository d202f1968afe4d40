#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes, beside the Windows downloads that package.sh made, what the package
# managers read of them:
#   manifests.py BUILD_DIR OUT_DIR
# OUT_DIR/winget/: a winget multi-file manifest (version, installer, the
# default locale en-US and the locale ja-JP): the installer for the user
# alone, and again for all users with ALLUSERS=1; its product and upgrade
# codes as the installer written holds them (msitools' msiinfo).
# OUT_DIR/scoop/mixcalc.json: a Scoop manifest for the zip.
# Where the downloads will be served: MIXCALC_DOWNLOAD_URL, a folder's address
# in which "{version}" stands for the version (docs/windows.md).
import hashlib
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

DEFAULT_DOWNLOAD_URL = "https://mixcalc.example.org/releases/{version}/"
IDENTIFIER = "QVantrel.mixcalc"
MANIFEST_VERSION = "1.10.0"
PROGRAMS = ("mixsum", "mixprod")
SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

# What the package is, for those who find it in a package manager's list.
SHORT = {
    "en": "Two small calculators for mixed numbers, in Japanese-language windows: "
          "mixsum adds and subtracts, mixprod multiplies and divides",
    "ja": "帯分数の電卓 mixsum（たし算・ひき算）と mixprod（かけ算・わり算）",
}
LICENSE = {
    "en": "MIT (mixsum, mixprod); Qt under LGPL-3.0-only",
    "ja": "MIT（mixsum、mixprod）、Qt は LGPL-3.0-only",
}
COPYRIGHT = "Copyright (C) 2026 Q. Vantrel"


def die(what):
    print(f"manifests.py: {what}", file=sys.stderr)
    sys.exit(1)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def msi_properties(msi):
    """The installer's Property table, as Windows Installer reads it."""
    try:
        out = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                             check=True, text=True, encoding="utf-8").stdout
    except (OSError, subprocess.CalledProcessError) as e:
        die(f"cannot read the Property table of {msi} with msiinfo (msitools): {e}")
    rows = [line.rstrip("\r").split("\t", 1) for line in out.splitlines()[3:]]
    return {row[0]: row[1] for row in rows if len(row) == 2}


def desktop_entry(program):
    """KEY (and KEY[ja]) values of a program's desktop entry."""
    entry = {}
    for line in read(os.path.join(SOURCE, "packaging", f"{program}.desktop")).splitlines():
        key, sep, value = line.partition("=")
        if sep and not line.startswith("#"):
            entry[key] = value
    return entry


def metainfo(program):
    """The homepage, and each language's summary and description paragraphs."""
    root = ET.fromstring(read(os.path.join(
        SOURCE, "packaging", f"org.example.mixcalc.{program}.metainfo.xml.in")))
    texts = {"en": [], "ja": []}
    for p in root.iterfind("description/p"):
        texts[p.get(XML_LANG, "en")].append(" ".join(p.text.split()))
    summary = {s.get(XML_LANG, "en"): s.text for s in root.iterfind("summary")}
    return root.findtext("url[@type='homepage']"), summary, texts


def release_notes(version):
    """Each language's text of NEWS.md for VERSION, and the version's date."""
    notes, lang, date = {"en": [], "ja": []}, None, None
    inside = False
    for line in read(os.path.join(SOURCE, "NEWS.md")).splitlines():
        m = re.fullmatch(r"## (\S+) \((\S+)\)", line)
        if m:
            inside = m[1] == version
            if inside:
                date = m[2]
            lang = None
            continue
        if inside and line in ("### English", "### 日本語"):
            lang = "en" if line == "### English" else "ja"
        elif inside and lang:
            notes[lang].append(line)
    if date is None:
        die(f"NEWS.md has no entry for {version}")
    return {k: "\n".join(v).strip() + "\n" for k, v in notes.items()}, date


# A small YAML writer for what the manifests hold: mappings, lists and
# strings. A string is written plain only where YAML cannot take it for
# anything else; otherwise quoted as JSON writes it, which YAML reads alike;
# a text of several lines as a literal block.
PLAIN = re.compile(r"[A-Za-z][A-Za-z0-9._-]*|[0-9]+(\.[0-9]+){2,}")
NOT_PLAIN = re.compile(r"(?i)y|n|yes|no|on|off|true|false|null")


def yaml_scalar(value, indent):
    if "\n" in value.rstrip("\n"):
        pad = " " * (indent + 2)
        chomp = "" if value.endswith("\n") else "-"
        return f"|{chomp}\n" + "\n".join(pad + line if line else "" for line in value.rstrip("\n").split("\n"))
    if PLAIN.fullmatch(value) and not NOT_PLAIN.fullmatch(value):
        return value
    return json.dumps(value, ensure_ascii=False)


def yaml(value, indent=0):
    pad = " " * indent
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            if isinstance(item, (dict, list)):
                lines.append(f"{pad}{key}:")
                lines.append(yaml(item, indent + 2))
            else:
                lines.append(f"{pad}{key}: {yaml_scalar(item, indent)}")
    else:
        for item in value:
            if isinstance(item, dict):
                inner = yaml(item, indent + 2)
                lines.append(f"{pad}- {inner[indent + 2:]}")
            else:
                lines.append(f"{pad}- {yaml_scalar(item, indent)}")
    return "\n".join(lines)


def write_yaml(path, kind, fields):
    schema = f"https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# yaml-language-server: $schema={schema}\n\n{yaml(fields)}\n")


def tags(lang):
    """The desktop entries' keywords, as winget wants its tags."""
    key = "Keywords[ja]" if lang == "ja" else "Keywords"
    seen = []
    for program in PROGRAMS:
        for word in desktop_entry(program)[key].split(";"):
            tag = word.strip().lower().replace(" ", "-")
            if tag and tag not in seen:
                seen.append(tag)
    return seen[:16]


def main():
    if len(sys.argv) != 3:
        print("usage: manifests.py BUILD_DIR OUT_DIR", file=sys.stderr)
        sys.exit(2)
    build, out = sys.argv[1:]
    version = os.environ.get("MIXCALC_VERSION")
    if not version:
        cache = read(os.path.join(build, "CMakeCache.txt"))
        m = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.MULTILINE)
        if not m:
            die(f"no project version in {build}")
        version = m[1]
    name = f"mixcalc-{version}-windows-x64"
    msi, zip_path = (os.path.join(out, f"{name}.{ext}") for ext in ("msi", "zip"))
    for path in (msi, zip_path):
        if not os.path.isfile(path):
            die(f"no {path} (package.sh makes it)")
    base = os.environ.get("MIXCALC_DOWNLOAD_URL") or DEFAULT_DOWNLOAD_URL
    base = base.replace("{version}", version)
    if not re.match(r"https://", base):
        die(f"MIXCALC_DOWNLOAD_URL is not an https address: {base}")
    base = base.rstrip("/") + "/"

    props = msi_properties(msi)
    for key in ("ProductCode", "UpgradeCode", "ProductName", "ProductVersion", "Manufacturer"):
        if not props.get(key):
            die(f"{msi} has no {key}")
    if props["ProductVersion"] != version:
        die(f"{msi} is of version {props['ProductVersion']}, not {version}")
    notes, date = release_notes(version)
    homepage = None
    description = {"en": [], "ja": []}
    for program in PROGRAMS:
        homepage, summary, texts = metainfo(program)
        for lang in description:
            description[lang].append(texts[lang][0])

    # winget: one folder per version, as its community repository has them.
    winget = os.path.join(out, "winget")
    os.makedirs(winget, exist_ok=True)
    for old in os.listdir(winget):
        if old.startswith(IDENTIFIER + ".") and old.endswith(".yaml"):
            os.remove(os.path.join(winget, old))
    head = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}
    tail = {"ManifestVersion": MANIFEST_VERSION}
    write_yaml(os.path.join(winget, f"{IDENTIFIER}.yaml"), "version",
               {**head, "DefaultLocale": "en-US", "ManifestType": "version", **tail})
    url = base + os.path.basename(msi)
    digest = sha256(msi).upper()
    installer = {
        **head,
        "InstallerLocale": "ja-JP",
        "Platform": ["Windows.Desktop"],
        "MinimumOSVersion": "10.0.0.0",
        "InstallerType": "msi",
        "InstallModes": ["interactive", "silent", "silentWithProgress"],
        "UpgradeBehavior": "install",
        "ProductCode": props["ProductCode"],
        "ReleaseDate": date,
        "AppsAndFeaturesEntries": [{
            "DisplayName": props["ProductName"],
            "Publisher": props["Manufacturer"],
            "DisplayVersion": props["ProductVersion"],
            "ProductCode": props["ProductCode"],
            "UpgradeCode": props["UpgradeCode"],
        }],
        "Installers": [
            # A double click's install: the user's own, without rights.
            {"Architecture": "x64", "Scope": "user", "InstallerUrl": url, "InstallerSha256": digest},
            # For every user of the PC: from an administrator's prompt, as the
            # package asks for no elevation itself.
            {"Architecture": "x64", "Scope": "machine", "InstallerUrl": url, "InstallerSha256": digest,
             "InstallerSwitches": {"Custom": "ALLUSERS=1"}, "ElevationRequirement": "elevationRequired"},
        ],
        "ManifestType": "installer",
        **tail,
    }
    write_yaml(os.path.join(winget, f"{IDENTIFIER}.installer.yaml"), "installer", installer)
    for lang, locale, kind in (("en", "en-US", "defaultLocale"), ("ja", "ja-JP", "locale")):
        fields = {
            **head,
            "PackageLocale": locale,
            "Publisher": props["Manufacturer"],
            "Author": props["Manufacturer"],
            "PackageName": "mixcalc",
            "PackageUrl": homepage,
            "License": LICENSE[lang],
            "Copyright": COPYRIGHT,
            "ShortDescription": SHORT[lang],
            "Description": "\n".join(description[lang]) + "\n",
            "Moniker": "mixcalc",
            "Tags": tags(lang),
            "ReleaseNotes": notes[lang],
            "ManifestType": kind,
            **tail,
        }
        if kind == "locale":
            del fields["Moniker"] # the default locale's alone
        write_yaml(os.path.join(winget, f"{IDENTIFIER}.locale.{locale}.yaml"), kind, fields)

    # Scoop: the zip, unpacked where Scoop keeps its programs, both programs
    # on the path and in the Start menu under the installer's names.
    with zipfile.ZipFile(zip_path) as z:
        tops = {n.split("/", 1)[0] for n in z.namelist()}
        inside = set(z.namelist())
    if tops != {name}:
        die(f"{zip_path} does not hold the one folder {name}: {sorted(tops)}")
    for program in PROGRAMS:
        if f"{name}/{program}.exe" not in inside:
            die(f"{zip_path} has no {name}/{program}.exe")
    scoop = {
        "version": version,
        "description": f"{SHORT['ja']} / {SHORT['en']}",
        "homepage": homepage,
        "license": "MIT,LGPL-3.0-only,GPL-3.0-or-later WITH GCC-exception-3.1",
        # The font and MinGW-w64's thread library come under licences of their
        # own, which the folder's licenses\README.txt names.
        "notes": "licenses\\README.txt names the licence of every file. / "
                 "各ファイルのライセンスは licenses\\README.txt に書いてあります。",
        "architecture": {"64bit": {
            "url": base + os.path.basename(zip_path),
            "hash": sha256(zip_path),
            "extract_dir": name,
        }},
        "bin": [f"{program}.exe" for program in PROGRAMS],
        "shortcuts": [[f"{program}.exe", f"{desktop_entry(program)['Name[ja]']} ({program})"]
                      for program in PROGRAMS],
    }
    os.makedirs(os.path.join(out, "scoop"), exist_ok=True)
    with open(os.path.join(out, "scoop", "mixcalc.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(scoop, f, ensure_ascii=False, indent=4)
        f.write("\n")
    print(f"manifests.py: {winget}/{IDENTIFIER}.*.yaml, {out}/scoop/mixcalc.json")


if __name__ == "__main__":
    main()
