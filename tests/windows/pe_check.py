#!/usr/bin/env python3
"""pe_check.py - checks one built .gau file with objdump as Windows 2000 and
the simulator would meet it.

    pe_check.py OBJDUMP MODULE.gau RESOURCE_DIR LANGUAGE

A PE32 DLL for i386 that Windows 2000 loads (subsystem and system version at
most 5.0); its only exports Linkage and ImportTable, undecorated; imports from
KERNEL32, USER32 and msvcrt alone, each function one that Windows 2000 has;
its resources exactly the bitmaps of RESOURCE_DIR (RT_BITMAP by id, each the
DIB file without its 14-byte file header) and one VERSIONINFO made from
RESOURCE_DIR/version.txt, all in language LANGUAGE; and no SSE instruction
anywhere in its code. Prints every fault and exits 1 when there is one.
"""
import os
import re
import struct
import subprocess
import sys

RT_BITMAP = 2
RT_VERSION = 16
BITMAP_FILE_HEADER_BYTES = 14
WINDOWS_ANSI_CODE_PAGE = 1252
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
IMAGE_FILE_DLL = 0x2000
WINDOWS_2000 = (5, 0)

# What Windows 2000 itself ships in the three system DLLs, as far as the
# modules use it. A new import has to be looked at and added here.
WINDOWS_2000_IMPORTS = {
    "KERNEL32.dll": {
        "CloseHandle", "CreateEventA", "CreateFileA", "CreateEventW", "CreateSemaphoreA", "CreateSemaphoreW",
        "DeleteCriticalSection", "EnterCriticalSection", "FreeLibrary", "GetCurrentProcess",
        "GetCurrentProcessId", "GetCurrentThreadId", "GetFileAttributesA", "GetFileType", "GetLastError", "GetModuleFileNameA",
        "GetModuleHandleA", "GetModuleHandleW", "GetProcAddress", "GetSystemTimeAsFileTime",
        "GetTickCount", "InitializeCriticalSection", "IsDBCSLeadByteEx", "LeaveCriticalSection",
        "LoadLibraryA", "LoadLibraryW", "MultiByteToWideChar", "QueryPerformanceCounter",
        "ReleaseSemaphore", "SetEvent", "SetLastError", "SetUnhandledExceptionFilter", "Sleep",
        "TerminateProcess", "TlsAlloc", "TlsFree", "TlsGetValue", "TlsSetValue",
        "UnhandledExceptionFilter", "VirtualProtect", "VirtualQuery", "WaitForSingleObject",
        "WideCharToMultiByte",
    },
    "USER32.dll": {"wsprintfA", "wvsprintfA"},
    "msvcrt.dll": {
        "__dllonexit", "__mb_cur_max", "__setusermatherr", "_amsg_exit", "_close", "_errno", "_fdopen", "_initterm",
        "_iob", "_lock", "_onexit", "_open_osfhandle", "_snprintf", "_unlock", "_vsnprintf", "abort", "acos", "asin",
        "atan", "atan2", "atoi", "calloc", "ceil", "cos", "exp", "fabs", "fclose", "ferror",
        "fflush", "floor", "fmod", "fopen", "fprintf", "fputc", "fputs", "fread", "free", "fwrite",
        "getc", "localeconv", "log", "log10", "malloc", "memcmp", "memcpy", "memmove", "memset",
        "pow", "realloc", "setlocale", "sin", "sprintf", "sqrt", "strchr", "strcmp", "strcpy",
        "strerror", "strlen", "strncmp", "strncpy", "strtod", "strtol", "strtoul", "tan", "ungetc",
        "vfprintf", "vsprintf", "wcslen",
    },
}
EXPORTS = {"Linkage", "ImportTable"}

faults = []


def fault(text):
    faults.append(text)


def objdump(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def header_value(text, name):
    m = re.search(r"^" + name + r"\s+(?:0x)?([0-9A-Fa-f]+)", text, re.M)
    return int(m.group(1), 16) if m else None


def check_header(p):
    if "file format pei-i386" not in p:
        fault("not a PE file for i386")
    if not re.search(r"^Magic\s+010b\s+\(PE32\)", p, re.M):
        fault("not PE32")
    characteristics = header_value(p, "Characteristics")
    if characteristics is None or not characteristics & IMAGE_FILE_DLL:
        fault("not a DLL")
    for what in ("Subsystem", "OSystem"):
        major = int(re.search(r"^Major" + what + r"Version\s+(\d+)", p, re.M).group(1))
        minor = int(re.search(r"^Minor" + what + r"Version\s+(\d+)", p, re.M).group(1))
        if (major, minor) > WINDOWS_2000:
            fault(f"{what} version {major}.{minor}: newer than Windows 2000")


def check_exports(p):
    m = re.search(r"\[Ordinal/Name Pointer\] Table\n((?:\t\[ *\d+\] \S+\n)*)", p)
    names = set(re.findall(r"\] (\S+)", m.group(1))) if m else set()
    if names != EXPORTS:
        fault(f"exports {sorted(names)}, expected {sorted(EXPORTS)}")


def check_imports(p):
    for block in re.split(r"\n\tDLL Name: ", p)[1:]:
        dll, _, rest = block.partition("\n")
        allowed = WINDOWS_2000_IMPORTS.get(dll)
        if allowed is None:
            fault(f"imports from {dll}")
            continue
        body = rest.split("\n\n")[0]
        for function in re.findall(r"^\t[0-9a-f]+\t +\d+ +(\S+)", body, re.M):
            if function not in allowed:
                fault(f"imports {dll}!{function}, which the list of Windows 2000 functions here lacks")


def resource_tree(p):
    """(type, id, language) -> (rva, size), from the resource directory listing."""
    section = p.split("The .rsrc Resource Directory section:")
    if len(section) < 2:
        fault("no resource section")
        return {}
    leaves, path = {}, {}
    for line in section[1].splitlines():
        m = re.match(r"^[0-9a-f]+( +)(Entry: (ID|name): (\S+?),|Leaf: Addr: (0x[0-9a-f]+), Size: (0x[0-9a-f]+))", line)
        if not m:
            continue
        depth = len(m.group(1))
        if m.group(3) == "name":
            fault(f"a resource named {m.group(4)}, not numbered")
            continue
        if m.group(4) is not None:
            path[depth] = int(m.group(4), 16)
            for deeper in [d for d in path if d > depth]:
                del path[deeper]
        else:
            levels = [path[d] for d in sorted(path)]
            if len(levels) != 3:
                fault(f"a resource leaf at depth {len(levels)}")
                continue
            leaves[tuple(levels)] = (int(m.group(5), 16), int(m.group(6), 16))
    return leaves


def resource_bytes(path, p, h, rva, size):
    """The bytes at an address of the loaded image, read from the file."""
    image_base = header_value(p, "ImageBase")
    m = re.search(r"^\s*\d+ \.rsrc\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", h, re.M)
    section_size, section_vma, section_offset = (int(x, 16) for x in m.groups())
    section_rva = section_vma - image_base
    if not (section_rva <= rva and rva + size <= section_rva + section_size):
        fault("a resource outside the resource section")
        return b""
    with open(path, "rb") as f:
        f.seek(section_offset + rva - section_rva)
        return f.read(size)


def version_block(data, at):
    """One VS_VERSIONINFO node: (key, value bytes, children, end)."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_bytes]
    children, child = [], (value_at + value_bytes + 3) & ~3
    while child < end:
        node = version_block(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, end


def numbers(text):
    parts = [int(x) for x in text.split(".")]
    return parts + [0] * (4 - len(parts))


def check_version(data, language, resources):
    wanted = {}
    with open(os.path.join(resources, "version.txt")) as f:
        for line in f:
            if line.strip():
                key, _, value = line.rstrip("\n").partition("=")
                wanted[key] = value
    key, fixed, children, _ = version_block(data, 0)
    if key != "VS_VERSION_INFO":
        fault(f"version resource begins with {key!r}")
        return
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != FIXED_FILE_INFO_SIGNATURE:
        fault("version resource without its fixed part")
    for name, ms, ls in (("FileVersion", file_ms, file_ls), ("ProductVersion", product_ms, product_ls)):
        got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if got != numbers(wanted.get(name, "")):
            fault(f"fixed {name} {'.'.join(map(str, got))}, version.txt says {wanted.get(name)}")
    tables = {k: v for k, _, v, _ in children}
    string_tables = tables.get("StringFileInfo", [])
    block_name = f"{language:04X}{WINDOWS_ANSI_CODE_PAGE:04X}"
    if [t[0].upper() for t in string_tables] != [block_name]:
        fault(f"string tables {[t[0] for t in string_tables]}, expected {block_name}")
    else:
        strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _, _ in string_tables[0][2]}
        if strings != wanted:
            fault(f"version strings {strings}, version.txt says {wanted}")
    translations = [struct.unpack("<HH", v) for k, v, _, _ in tables.get("VarFileInfo", []) if k == "Translation"]
    if translations != [(language, WINDOWS_ANSI_CODE_PAGE)]:
        fault(f"translation {translations}, expected {[(language, WINDOWS_ANSI_CODE_PAGE)]}")


def check_resources(path, p, h, resources, language):
    leaves = resource_tree(p)
    bitmaps = {}
    for name in os.listdir(resources):
        m = re.fullmatch(r"(\d+)\.bmp", name)
        if m:
            bitmaps[int(m.group(1))] = os.path.getsize(os.path.join(resources, name)) - BITMAP_FILE_HEADER_BYTES
    found = {}
    for (kind, ident, lang), (rva, size) in leaves.items():
        if lang != language:
            fault(f"resource {kind}/{ident} in language {lang}, expected {language}")
        if kind == RT_BITMAP:
            found[ident] = size
        elif kind == RT_VERSION:
            if ident != 1:
                fault(f"version resource numbered {ident}")
            check_version(resource_bytes(path, p, h, rva, size), language, resources)
        else:
            fault(f"a resource of type {kind}")
    if found != bitmaps:
        for ident in sorted(set(found) | set(bitmaps)):
            if found.get(ident) != bitmaps.get(ident):
                fault(f"bitmap {ident}: {found.get(ident)} bytes in the module, {bitmaps.get(ident)} in {resources}")
    if sum(1 for k in leaves if k[0] == RT_VERSION) != 1:
        fault("not exactly one version resource")


def check_code(tool, path):
    sse = [line for line in objdump(tool, "-d", path).splitlines() if "%xmm" in line]
    if sse:
        fault(f"{len(sse)} SSE instructions, the first: {sse[0].strip()}")


def main():
    tool, path, resources, language = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    p = objdump(tool, "-p", path)
    h = objdump(tool, "-h", path)
    check_header(p)
    check_exports(p)
    check_imports(p)
    check_resources(path, p, h, resources, language)
    check_code(tool, path)
    for text in faults:
        print(f"{os.path.basename(path)}: {text}")
    print(f"{os.path.basename(path)}: {'faults: ' + str(len(faults)) if faults else 'as Windows 2000 and the simulator meet it'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
