#!/usr/bin/env python3
"""check_package.py - checks the simmer's download zip (cmake/package.cmake).

    check_package.py unpack ZIP DIR
        unpacks ZIP into DIR, emptied first, refusing any entry that would
        land outside it
    check_package.py contents ZIP DIR BUILD_GAUGES SOURCE VERSION OBJDUMP
                     --module NAME ... --panel NAME=FOLDER ...
        the zip's listing, each .gau byte for byte the build's file and
        stripped, readme.txt (CRLF, Windows-1252, the version, every example
        panel's gauge lines), kvx.dat and panel.cfg as in the source with
        CRLF, the panel folders' backgrounds, and checksums.txt
    check_package.py gauges DIR HOST... --module NAME ...
        runs the Windows panelhost (HOST, e.g. wine-run.sh panelhost.exe) on
        the unpacked module files: every gauge a module has is in a gaugeNN=
        line of readme.txt and every such line names one it has; each
        module's product version is the download's; and KVX, working in the
        unpacked main folder, shows the first airfield and point of its
        kvx.dat
    check_package.py render DIR NAME FOLDER PANELHOST LINUX_GAUGES SOURCE OUT
        the Linux panelhost flies panels/NAME/flight.txt over the unpacked
        Aircraft/FOLDER/panel/panel.cfg, working in the unpacked main folder
        (kvx.dat), and over panels/NAME/panel.cfg: with --strict, so that a
        background or gauge it cannot find fails, and frame for frame the
        same PNG files

Prints every fault and exits 1 when there is one.
"""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import zipfile

README = "readme.txt"
CHECKSUMS = "checksums.txt"
KVX_DATA = "kvx.dat"
BITMAP_INFO_HEADER_BYTES = 40
PANEL_BITMAP_DEPTHS = (8, 24)
BI_RGB = 0
STRIPPED_AWAY = ("HAS_SYMS", "HAS_DEBUG", "HAS_LOCALS")  # objdump -f flags of what strip removes

faults = []


def fault(text):
    faults.append(text)


def finish(what):
    for text in faults:
        print(text)
    print(f"{what}: {'faults: ' + str(len(faults)) if faults else 'as it should be'}")
    return 1 if faults else 0


def read(path):
    with open(path, "rb") as f:
        return f.read()


def options(args, name):
    """The values of every `--name VALUE` in args, and args without them."""
    values, rest, i = [], [], 0
    while i < len(args):
        if args[i] == name and i + 1 < len(args):
            values.append(args[i + 1])
            i += 2
        else:
            rest.append(args[i])
            i += 1
    return values, rest


def crlf_lines(data, what):
    """The lines of a text file that must end every line in CRLF."""
    if not data.endswith(b"\r\n"):
        fault(f"{what}: does not end in CRLF")
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        fault(f"{what}: a line end that is not CRLF")
    return data.decode("latin-1").replace("\r\n", "\n").split("\n")[:-1]


def source_lines(path):
    return read(path).decode("latin-1").splitlines()


def gauge_lines(lines):
    return [line.strip() for line in lines if re.match(r"\s*gauge\d+\s*=", line, re.I)]


def named_backgrounds(lines):
    return {m.group(1) for m in (re.match(r"\s*file(?:_\d+)?\s*=\s*([^\s;]+)", line, re.I) for line in lines) if m}


def unpack(zip_path, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    root = os.path.realpath(out)
    with zipfile.ZipFile(zip_path) as z:
        for name in z.namelist():
            target = os.path.realpath(os.path.join(out, name))
            if os.path.commonpath([root, target]) != root:
                fault(f"{name}: lands outside the folder it is unpacked into")
        if not faults:
            z.extractall(out)
    return finish(f"unpacked {os.path.basename(zip_path)}")


def check_readme(data, version, panel_gauge_lines, folders, modules):
    lines = crlf_lines(data, README)
    if any(b >= 0x80 for b in data):
        try:
            data.decode("utf-8")
            fault(f"{README}: UTF-8, not Windows-1252")
        except UnicodeDecodeError:
            pass
    try:
        data.decode("cp1252")
    except UnicodeDecodeError as e:
        fault(f"{README}: byte {e.start} is no Windows-1252 character")
    text = "\n".join(lines)
    if f"Version {version}" not in lines or version not in lines[0]:
        fault(f"{README}: version {version} not in its title and last line")
    stripped = {line.strip() for line in lines}
    for name, wanted in panel_gauge_lines.items():
        for line in wanted:
            if line not in stripped:
                fault(f"{README}: lacks the {name} panel's line {line}")
    for folder in folders:
        if f"Aircraft\\{folder}\\panel\\" not in text:
            fault(f"{README}: does not say where Aircraft\\{folder}\\panel\\ is")
    for module in modules:
        if f"Gauges\\{module}.gau" not in text:
            fault(f"{README}: does not name Gauges\\{module}.gau")
    for heading in ("Where each file goes", "Adding the gauges to an existing panel", "License", KVX_DATA):
        if heading not in lines:
            fault(f"{README}: no section {heading}")


def check_background(path, what):
    data = read(path)
    if data[:2] != b"BM" or len(data) < 14 + BITMAP_INFO_HEADER_BYTES:
        fault(f"{what}: not a BMP file")
        return
    header_bytes, _, _, _, depth, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_bytes != BITMAP_INFO_HEADER_BYTES or depth not in PANEL_BITMAP_DEPTHS or compression != BI_RGB:
        fault(f"{what}: {header_bytes}-byte header, {depth} bits, compression {compression}")


def check_checksums(out, files):
    listed = {}
    for line in crlf_lines(read(os.path.join(out, CHECKSUMS)), CHECKSUMS):
        m = re.fullmatch(r"([0-9a-f]{64})  (\S.*)", line)
        if not m:
            fault(f"{CHECKSUMS}: a line not as sha256sum writes it: {line!r}")
            continue
        listed[m.group(2)] = m.group(1)
    if set(listed) != set(files) - {CHECKSUMS}:
        fault(f"{CHECKSUMS}: lists {sorted(listed)}, the zip holds {sorted(set(files) - {CHECKSUMS})}")
    for name, digest in listed.items():
        path = os.path.join(out, name)
        if os.path.isfile(path) and hashlib.sha256(read(path)).hexdigest() != digest:
            fault(f"{CHECKSUMS}: the SHA-256 of {name} is not the one listed")


def contents(zip_path, out, build_gauges, source, version, objdump, modules, panels):
    if f"-{version}-" not in os.path.basename(zip_path):
        fault(f"{os.path.basename(zip_path)}: the version {version} is not in the name")
    with zipfile.ZipFile(zip_path) as z:
        files = sorted(i.filename for i in z.infolist() if not i.is_dir())
    expected = {f"Gauges/{m}.gau" for m in modules} | {KVX_DATA, README, CHECKSUMS}
    panel_gauge_lines, folders = {}, []
    for name, folder in panels:
        folders.append(folder)
        panel = f"Aircraft/{folder}/panel"
        cfg = read(os.path.join(out, panel, "panel.cfg"))
        lines = crlf_lines(cfg, f"{panel}/panel.cfg")
        if lines != source_lines(os.path.join(source, "panels", name, "panel.cfg")):
            fault(f"{panel}/panel.cfg: not the lines of panels/{name}/panel.cfg")
        panel_gauge_lines[name] = gauge_lines(lines)
        expected.add(f"{panel}/panel.cfg")
        for bitmap in sorted(named_backgrounds(lines)):
            expected.add(f"{panel}/{bitmap}")
            if os.path.isfile(os.path.join(out, panel, bitmap)):
                check_background(os.path.join(out, panel, bitmap), f"{panel}/{bitmap}")
    if set(files) != expected:
        fault(f"the zip holds {files}, expected {sorted(expected)}")

    for module in modules:
        shipped, built = os.path.join(out, "Gauges", f"{module}.gau"), os.path.join(build_gauges, f"{module}.gau")
        if not os.path.isfile(shipped):
            continue
        if read(shipped) != read(built):
            fault(f"Gauges/{module}.gau: not byte for byte {built}")
        flags = subprocess.run([objdump, "-f", shipped], check=True, capture_output=True, text=True).stdout
        left = [flag for flag in STRIPPED_AWAY if flag in flags]
        if left:
            fault(f"Gauges/{module}.gau: not stripped ({', '.join(left)})")

    kvx = crlf_lines(read(os.path.join(out, KVX_DATA)), KVX_DATA)
    if kvx != source_lines(os.path.join(source, "panels", "demo", KVX_DATA)):
        fault(f"{KVX_DATA}: not the lines of panels/demo/{KVX_DATA}")
    check_readme(read(os.path.join(out, README)), version, panel_gauge_lines, folders, modules)
    check_checksums(out, files)
    return finish(os.path.basename(zip_path))


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def first_point(kvx_lines):
    """The code of the first airfield in kvx.dat and the name of its first point."""
    data = [line for line in kvx_lines if line.strip() and not line.startswith((";", "//", " "))]
    for i, line in enumerate(data):
        if line.startswith("A:"):
            return line[2:6], data[i + 1]
    return None, None


def gauges(out, host, modules):
    readme = read(os.path.join(out, README)).decode("cp1252").splitlines()
    listed = set()
    for line in gauge_lines(readme):
        m = re.match(r"gauge\d+\s*=\s*([^!]+)!([^,]+),", line, re.I)
        listed.add((m.group(1), m.group(2).strip()))
    version = re.fullmatch(r"Version (\S+)", readme[-1]).group(1)
    for module in modules:
        info = run([*host, "info", os.path.join(out, "Gauges", f"{module}.gau")])
        if info.returncode != 0:
            fault(f"{module}.gau: panelhost info failed: {info.stderr.strip()}")
            continue
        has = set(re.findall(r'^\s+"(.+?)"\s+header version', info.stdout, re.M))
        if not has:
            fault(f"{module}.gau: no gauges")
        named = {gauge for m, gauge in listed if m == module}
        for gauge in sorted(has - named):
            fault(f"{README}: no gauge line for {module}!{gauge}")
        for gauge in sorted(named - has):
            fault(f"{README}: a gauge line for {module}!{gauge}, which the module lacks")
        if f"ProductVersion={version}" not in info.stdout.split():
            fault(f"{module}.gau: product version is not the download's {version}")
        listed -= {(module, gauge) for gauge in has}
    for module, gauge in sorted(listed):
        fault(f"{README}: a gauge line for {module}!{gauge}, a module the zip lacks")

    kvx = os.path.join(out, KVX_DATA)
    code, name = first_point(source_lines(kvx)) if os.path.isfile(kvx) else (None, None)
    probe = run([*host, "probe", os.path.join(out, "Gauges", "KVX.gau"), "--cwd", out],
                input="update select1\nprint select1\n")
    texts = re.findall(r'"text": "([^"]*)"', probe.stdout)
    if probe.returncode != 0 or texts != [code, name]:
        fault(f"KVX.gau in the unpacked folder shows {texts}, its kvx.dat begins with {[code, name]}: "
              f"{probe.stderr.strip()}")
    return finish("the module files of the zip")


def frames(folder):
    return {name: read(os.path.join(folder, name)) for name in sorted(os.listdir(folder)) if name.endswith(".png")}


def render(out, name, folder, panelhost, linux_gauges, source, frames_dir):
    flight = os.path.join(source, "panels", name, "flight.txt")
    common = ["--gauges", linux_gauges, "--flight", flight, "--fps", "1", "--strict"]
    runs = {
        "unpacked": [os.path.join(out, "Aircraft", folder, "panel", "panel.cfg"), "--cwd", out],
        "source": [os.path.join(source, "panels", name, "panel.cfg")],
    }
    drawn = {}
    for which, arguments in runs.items():
        target = os.path.join(frames_dir, which)
        result = run([panelhost, "render", arguments[0], *common, "--out", target, *arguments[1:]])
        if result.returncode != 0:
            fault(f"{which} {name} panel: render failed: {result.stderr.strip()}")
            return finish(f"the {name} panel")
        drawn[which] = frames(target)
    if not drawn["unpacked"]:
        fault(f"the {name} panel: no frames")
    if drawn["unpacked"].keys() != drawn["source"].keys():
        fault(f"the {name} panel: frames {sorted(drawn['unpacked'])} from the zip, {sorted(drawn['source'])} from panels/{name}")
    differ = [f for f in sorted(drawn["unpacked"].keys() & drawn["source"].keys())
              if drawn["unpacked"][f] != drawn["source"][f]]
    if differ:
        fault(f"the {name} panel: {len(differ)} frames from the zip differ from those from panels/{name}, "
              f"the first {differ[0]}")
    return finish(f"the {name} panel from Aircraft/{folder}/panel ({len(drawn['unpacked'])} frames)")


def main():
    command, args = sys.argv[1], sys.argv[2:]
    modules, args = options(args, "--module")
    panel_args, args = options(args, "--panel")
    panels = [tuple(p.split("=", 1)) for p in panel_args]
    if command == "unpack":
        return unpack(*args)
    if command == "contents":
        return contents(*args, modules, panels)
    if command == "gauges":
        return gauges(args[0], args[1:], modules)
    if command == "render":
        return render(*args)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
