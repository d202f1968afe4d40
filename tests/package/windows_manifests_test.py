#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The winget and Scoop manifests that packaging/windows/manifests.py writes
# beside the Windows downloads, read as the package managers read them
# (PyYAML, json): every field they require, one package and version in all
# files, the installer for the user and for all users, its product and
# upgrade codes as the installer holds them, the hashes the files' own, the
# addresses from MIXCALC_DOWNLOAD_URL, Japanese texts where there is a field.
#   windows_manifests_test.py fixture VERSION
#     on an installer wixl builds from a small .wxs and a made-up zip, with
#     the address set and unset, and what manifests.py refuses
#   windows_manifests_test.py written OUT_DIR VERSION MSIQUERY.exe
#     on what ./dev windows wrote (after package.sh and manifests.py; inside
#     tests/windows/session.sh, as the installer is read through Windows
#     Installer under Wine)
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

try:
    import yaml
except ImportError:
    print("FAIL: python3-yaml is not installed", file=sys.stderr)
    sys.exit(1)

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
WRITER = os.path.join(SOURCE, "packaging", "windows", "manifests.py")
IDENTIFIER = "QVantrel.mixcalc"
JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")
failures = 0


def fail(what):
    global failures
    print(f"FAIL: {what}", file=sys.stderr)
    failures += 1


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def load_yaml(path, kind):
    """The file's fields; its first line names the schema of KIND."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    schema = f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.1.10.0.schema.json"
    if text.splitlines()[:1] != [schema]:
        fail(f"{path}: does not begin with {schema!r}")
    data = yaml.safe_load(text)
    if not isinstance(data, dict):
        fail(f"{path}: not a mapping")
        return {}
    for key in ("PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion"):
        if not isinstance(data.get(key), str):
            fail(f"{path}: {key} is {data.get(key)!r}, not a string")
    if data.get("ManifestType") != kind or data.get("ManifestVersion") != "1.10.0":
        fail(f"{path}: ManifestType {data.get('ManifestType')!r}, ManifestVersion {data.get('ManifestVersion')!r}")
    return data


def check(out, version, base, codes, shortcut_names):
    """The manifests in OUT for VERSION: addresses under BASE, CODES the
    installer's (ProductCode, UpgradeCode, ProductName, Manufacturer), the
    Start menu's names of the programs SHORTCUT_NAMES ({exe: name})."""
    name = f"mixcalc-{version}-windows-x64"
    msi, zip_path = os.path.join(out, name + ".msi"), os.path.join(out, name + ".zip")
    winget = os.path.join(out, "winget")
    files = {kind: os.path.join(winget, f"{IDENTIFIER}{suffix}.yaml") for kind, suffix in
             (("version", ""), ("installer", ".installer"), ("defaultLocale", ".locale.en-US"),
              ("locale", ".locale.ja-JP"))}
    if not os.path.isdir(winget):
        fail(f"no {winget}: packaging/windows/manifests.py writes it after package.sh")
        return
    if sorted(os.listdir(winget)) != sorted(os.path.basename(p) for p in files.values()):
        fail(f"{winget} holds {sorted(os.listdir(winget))}")
    docs = {}
    for kind, path in files.items():
        if not os.path.isfile(path):
            fail(f"no {path}")
            return
        docs[kind] = load_yaml(path, kind)
        if (docs[kind].get("PackageIdentifier"), docs[kind].get("PackageVersion")) != (IDENTIFIER, version):
            fail(f"{path}: {docs[kind].get('PackageIdentifier')} {docs[kind].get('PackageVersion')}, "
                 f"not {IDENTIFIER} {version}")

    if docs["version"].get("DefaultLocale") != "en-US":
        fail(f"version file: DefaultLocale {docs['version'].get('DefaultLocale')!r}")

    inst = docs["installer"]
    installers = inst.get("Installers") or []
    scopes = {i.get("Scope"): i for i in installers}
    if sorted(scopes) != ["machine", "user"] or len(installers) != 2:
        fail(f"installer file: installers of scopes {[i.get('Scope') for i in installers]}, not user and machine")
    digest = sha256(msi)
    for scope, i in scopes.items():
        what = f"installer file, scope {scope}"
        if i.get("Architecture") != "x64":
            fail(f"{what}: Architecture {i.get('Architecture')!r}")
        if (i.get("InstallerType") or inst.get("InstallerType")) != "msi":
            fail(f"{what}: InstallerType is not msi")
        if i.get("InstallerUrl") != base + name + ".msi":
            fail(f"{what}: InstallerUrl {i.get('InstallerUrl')!r}, not {base + name + '.msi'!r}")
        if str(i.get("InstallerSha256", "")).lower() != digest or not re.fullmatch(r"[0-9A-F]{64}", str(i.get("InstallerSha256"))):
            fail(f"{what}: InstallerSha256 {i.get('InstallerSha256')!r}, the file's is {digest.upper()}")
        custom = str((i.get("InstallerSwitches") or {}).get("Custom", ""))
        if ("ALLUSERS=1" in custom.split()) != (scope == "machine"):
            fail(f"{what}: custom switches {custom!r}")
    if scopes.get("machine", {}).get("ElevationRequirement") != "elevationRequired":
        fail("installer file: the per-machine install does not ask for an administrator's prompt")
    product, upgrade, product_name, manufacturer = codes
    if inst.get("ProductCode") != product:
        fail(f"installer file: ProductCode {inst.get('ProductCode')!r}, the installer's is {product}")
    entries = inst.get("AppsAndFeaturesEntries") or [{}]
    want = {"ProductCode": product, "UpgradeCode": upgrade, "DisplayName": product_name,
            "Publisher": manufacturer, "DisplayVersion": version}
    got = {k: entries[0].get(k) for k in want}
    if got != want or len(entries) != 1:
        fail(f"installer file: AppsAndFeaturesEntries {entries}, the installer's {want}")
    if not re.fullmatch(r"\d{4}-\d{2}-\d{2}", str(inst.get("ReleaseDate"))):
        fail(f"installer file: ReleaseDate {inst.get('ReleaseDate')!r}")

    for kind, locale, language in (("defaultLocale", "en-US", "English"), ("locale", "ja-JP", "Japanese")):
        d = docs[kind]
        what = f"{locale} file"
        if d.get("PackageLocale") != locale:
            fail(f"{what}: PackageLocale {d.get('PackageLocale')!r}")
        required = ("Publisher", "PackageName", "License", "ShortDescription") if kind == "defaultLocale" else ()
        for key in required + ("ShortDescription", "Description", "ReleaseNotes"):
            if not isinstance(d.get(key), str) or not d[key].strip():
                fail(f"{what}: no {key}")
        if not 3 <= len(d.get("ShortDescription") or "") <= 256:
            fail(f"{what}: ShortDescription of {len(d.get('ShortDescription') or '')} characters")
        if d.get("Publisher", manufacturer) != manufacturer:
            fail(f"{what}: Publisher {d.get('Publisher')!r}, the installer's {manufacturer!r}")
        for key in ("ShortDescription", "Description", "ReleaseNotes"):
            text = str(d.get(key) or "")
            if bool(JAPANESE.search(text)) != (language == "Japanese"):
                fail(f"{what}: {key} is not {language}: {text!r}")
        tags = d.get("Tags") or []
        if not tags or len(tags) > 16 or any(len(t) > 40 or " " in t or t != t.lower() for t in tags):
            fail(f"{what}: Tags {tags}")
    if docs["locale"].get("Moniker") is not None:
        fail("ja-JP file: a Moniker, which only the default locale may have")

    scoop_path = os.path.join(out, "scoop", "mixcalc.json")
    try:
        with open(scoop_path, encoding="utf-8") as f:
            scoop = json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{scoop_path}: {e}")
        return
    for key in ("version", "description", "homepage", "license"):
        if not isinstance(scoop.get(key), str) or not scoop[key]:
            fail(f"{scoop_path}: no {key}")
    if scoop.get("version") != version:
        fail(f"{scoop_path}: version {scoop.get('version')!r}")
    if not JAPANESE.search(scoop.get("description", "")):
        fail(f"{scoop_path}: the description has no Japanese")
    arch = (scoop.get("architecture") or {}).get("64bit") or {}
    if arch.get("url") != base + name + ".zip":
        fail(f"{scoop_path}: url {arch.get('url')!r}, not {base + name + '.zip'!r}")
    if arch.get("hash") != sha256(zip_path):
        fail(f"{scoop_path}: hash {arch.get('hash')!r}, the zip's is {sha256(zip_path)}")
    with zipfile.ZipFile(zip_path) as z:
        names = set(z.namelist())
    folder = arch.get("extract_dir")
    if f"{folder}/" not in names:
        fail(f"{scoop_path}: extract_dir {folder!r} is not the zip's folder")
    bins = scoop.get("bin") or []
    if sorted(bins) != sorted(shortcut_names):
        fail(f"{scoop_path}: bin {bins}")
    for exe in bins:
        if f"{folder}/{exe}" not in names:
            fail(f"{scoop_path}: bin {exe} is not in the zip")
    shortcuts = {s[0]: s[1] for s in scoop.get("shortcuts") or [] if isinstance(s, list) and len(s) >= 2}
    if shortcuts != shortcut_names:
        fail(f"{scoop_path}: shortcuts {scoop.get('shortcuts')}, the Start menu's {shortcut_names}")


def write(version, out, build, url=None):
    env = dict(os.environ)
    env.pop("MIXCALC_VERSION", None)
    env.pop("MIXCALC_DOWNLOAD_URL", None)
    if url is not None:
        env["MIXCALC_DOWNLOAD_URL"] = url
    return subprocess.run([sys.executable, WRITER, build, out], env=env, capture_output=True, text=True)


def desktop_names():
    """{exe: the Start menu's name}, as package.sh names the entries."""
    names = {}
    for program in ("mixsum", "mixprod"):
        with open(os.path.join(SOURCE, "packaging", f"{program}.desktop"), encoding="utf-8") as f:
            ja = re.search(r"^Name\[ja\]=(.*)$", f.read(), re.MULTILINE)[1]
        names[f"{program}.exe"] = f"{ja} ({program})"
    return names


TINY_WXS = """<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="{product}" Name="mixcalc {version}" Language="1041" Codepage="932"
           Version="{version}" Manufacturer="Q. Vantrel" UpgradeCode="{upgrade}">
    <Package InstallerVersion="500" Compressed="yes"/>
    <Media Id="1" Cabinet="tiny.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="mixcalc">
          <Component Id="Program" Guid="0B5E8E2A-7C1D-4E0F-9A6B-3C2D1E0F9A8B" Win64="yes">
            <File Id="Program" Source="mixsum.exe"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Complete" Level="1"><ComponentRef Id="Program"/></Feature>
  </Product>
</Wix>
"""


def fixture(version):
    for tool in ("wixl", "msiinfo"):
        if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode != 0:
            fail(f"{tool} not found (packages: wixl msitools)")
            return
    product, upgrade = "{0D7C4B2A-1E3F-4A5B-8C6D-9E0F1A2B3C4D}", "{5F4E3D2C-1B0A-4987-B654-3210FEDCBA98}"
    with tempfile.TemporaryDirectory() as work:
        out, build = os.path.join(work, "out"), os.path.join(work, "build")
        os.makedirs(out)
        os.makedirs(build)
        with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
            f.write(f"CMAKE_PROJECT_VERSION:STATIC={version}\n")
        name = f"mixcalc-{version}-windows-x64"
        with open(os.path.join(work, "mixsum.exe"), "wb") as f:
            f.write(b"MZ not a program")
        with open(os.path.join(work, "tiny.wxs"), "w") as f:
            f.write(TINY_WXS.format(product=product.strip("{}"), upgrade=upgrade.strip("{}"), version=version))
        msi = os.path.join(out, name + ".msi")
        proc = subprocess.run(["wixl", "--arch", "x64", "-o", msi, "tiny.wxs"], cwd=work,
                              capture_output=True, text=True)
        if proc.returncode != 0:
            fail(f"wixl: {proc.stderr}")
            return
        zip_path = os.path.join(out, name + ".zip")

        def make_zip(folder):
            with zipfile.ZipFile(zip_path, "w") as z:
                z.writestr(f"{folder}/", "")
                for exe in ("mixsum.exe", "mixprod.exe"):
                    z.writestr(f"{folder}/{exe}", b"MZ not a program")

        make_zip(name)
        codes = (product, upgrade, f"mixcalc {version}", "Q. Vantrel")
        names = desktop_names()
        for url, base in ((None, f"https://mixcalc.example.org/releases/{version}/"),
                          ("https://downloads.example.net/mixcalc/v{version}", f"https://downloads.example.net/mixcalc/v{version}/"),
                          ("https://example.net/fixed/", "https://example.net/fixed/")):
            proc = write(version, out, build, url)
            if proc.returncode != 0:
                fail(f"manifests.py with MIXCALC_DOWNLOAD_URL={url}: {proc.stderr}")
                continue
            check(out, version, base, codes, names)

        # A rebuilt installer gets new manifests: its hash is the new file's.
        with open(msi, "ab") as f:
            f.write(b"\0")
        proc = write(version, out, build)
        if proc.returncode != 0:
            fail(f"manifests.py on the changed installer: {proc.stderr}")
        else:
            check(out, version, f"https://mixcalc.example.org/releases/{version}/", codes, names)

        if write(version, out, build, "http://example.net/{version}/").returncode == 0:
            fail("manifests.py took an address that is not https")
        make_zip("another-folder")
        if write(version, out, build).returncode == 0:
            fail("manifests.py took a zip without the download's one folder")
        make_zip(name)
        os.remove(msi)
        if write(version, out, build).returncode == 0:
            fail("manifests.py wrote manifests without the installer")


def written(out, version, msiquery):
    """What ./dev windows wrote, and the installer as Windows Installer reads it."""
    msi = os.path.join(out, f"mixcalc-{version}-windows-x64.msi")

    def query(sql):
        win = subprocess.run(["winepath", "-w", msi], capture_output=True, text=True).stdout.strip()
        proc = subprocess.run(["wine", msiquery, win, sql], capture_output=True, text=True,
                              encoding="utf-8", stdin=subprocess.DEVNULL)
        return proc.stdout.replace("\r", "").strip()

    codes = tuple(query(f"SELECT `Value` FROM `Property` WHERE `Property` = '{p}'")
                  for p in ("ProductCode", "UpgradeCode", "ProductName", "Manufacturer"))
    if not all(codes):
        fail(f"Windows Installer read no codes from {msi}: {codes}")
    names = {}
    for row in query("SELECT `Target`, `Name` FROM `Shortcut`").splitlines():
        target, _, name = row.partition("\t")
        names[target.rsplit("]", 1)[-1]] = name.split("|")[-1]
    # The address as ./dev windows was given it, or the documented default.
    base = (os.environ.get("MIXCALC_DOWNLOAD_URL") or "https://mixcalc.example.org/releases/{version}/")
    base = base.replace("{version}", version).rstrip("/") + "/"
    check(out, version, base, codes, names)


if len(sys.argv) == 3 and sys.argv[1] == "fixture":
    fixture(sys.argv[2])
elif len(sys.argv) == 5 and sys.argv[1] == "written":
    written(*sys.argv[2:])
else:
    print("usage: windows_manifests_test.py fixture VERSION | written OUT_DIR VERSION MSIQUERY.exe",
          file=sys.stderr)
    sys.exit(2)
if failures:
    sys.exit(1)
print("winget and Scoop manifests: all checks passed")
