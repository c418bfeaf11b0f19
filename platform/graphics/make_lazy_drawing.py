#!/usr/bin/env python3
"""Writes the stubs through which the platform layer loads the drawing libraries on
first use (LazyDrawing.cpp explains the scheme).

    make_lazy_drawing.py OUT_STUBS.cpp OUT_TABLE.cpp FUNCTIONS.txt LIBRARY.so...

For every function FUNCTIONS.txt lists under a library given (the functions this code
calls; lazy-functions.txt says how they are named), OUT_STUBS.cpp defines (in assembly)
a function of the name the library exports that jumps through a slot; the slot first
points at a resolver entry that loads the library (by its SONAME) and puts the real
function in the slot. OUT_TABLE.cpp lists the names, the library of each and the
libraries' SONAMEs. A name exported by two libraries is taken from the first; a listed
function that its library does not export is an error. Only the functions called get a
stub: each stub is an exported symbol and a slot that the loader fills in at every
start. x86-64 System V only.
"""
import re
import subprocess
import sys


def soname(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "(SONAME)" in line:
            return line.split("[", 1)[1].split("]", 1)[0]
    return path.rsplit("/", 1)[-1]


def functions(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in ("T", "i"):
            yield parts[2].split("@", 1)[0]


def listed_name(exported, demangled, library_soname):
    """The name by which FUNCTIONS.txt lists an exported function: demangled, and for ICU
    without the major version ICU renames its functions with (u_strlen_72, icu_72::)."""
    match = re.fullmatch(r"libicu\w*\.so\.(\d+)", library_soname)
    if not match:
        return demangled
    version = match.group(1)
    name = demangled.replace(f"icu_{version}::", "icu::")
    return name[: -len(version) - 1] if exported == demangled and name.endswith("_" + version) else name


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def read_list(path):
    """The listed functions by library: {"libcairo": {...}, ...}."""
    sections, current = {}, None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], set())
            elif current is None:
                sys.exit(f"make_lazy_drawing.py: {path}: {line} is under no [library]")
            else:
                current.add(line)
    return sections


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out_s, out_c, listed, libraries = sys.argv[1], sys.argv[2], read_list(sys.argv[3]), sys.argv[4:]
    names, owners, sonames = [], [], []
    seen = set()
    for index, path in enumerate(libraries):
        sonames.append(soname(path))
        wanted, found = listed.get(sonames[-1].split(".so", 1)[0], set()), set()
        exported = sorted(n for n in set(functions(path)) if n.isidentifier())
        for name, demangled in zip(exported, demangle(exported)):
            listed_as = listed_name(name, demangled, sonames[-1])
            if name in seen or listed_as not in wanted:
                continue
            seen.add(name)
            found.add(listed_as)
            names.append(name)
            owners.append(index)
        if wanted - found:
            sys.exit(f"make_lazy_drawing.py: {sonames[-1]} exports no " + "; ".join(sorted(wanted - found)))

    s = ['',
         '\t.pushsection .text,"ax",@progbits',
         '\t.p2align 4',
         # Saves the argument registers (and %al, the vector count of a variadic call),
         # asks ardLazyResolve for the function of the index pushed by the entry, and
         # jumps to it with the arguments as they were.
         'ardLazyResolveCommon:',
         *[f'\tpushq %{r}' for r in ("rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax")],
         '\tsubq $136, %rsp',
         *[f'\tmovdqu %xmm{i}, {16 * i}(%rsp)' for i in range(8)],
         '\tmovq 192(%rsp), %rdi',
         '\tcall ardLazyResolve',
         '\tmovq %rax, %r11',
         *[f'\tmovdqu {16 * i}(%rsp), %xmm{i}' for i in range(8)],
         '\taddq $136, %rsp',
         *[f'\tpopq %{r}' for r in ("rax", "r9", "r8", "rcx", "rdx", "rsi", "rdi")],
         '\taddq $8, %rsp',
         '\tjmp *%r11']
    for i, name in enumerate(names):
        s += [f'\t.globl {name}', f'\t.type {name}, @function', f'{name}:',
              f'\tjmp *ardLazySlots+{8 * i}(%rip)', f'\t.size {name}, .-{name}',
              f'.Lresolve{i}:', f'\tpushq ${i}', '\tjmp ardLazyResolveCommon']
    s += ['\t.popsection', '\t.pushsection .data,"aw",@progbits', '\t.p2align 3', '\t.globl ardLazySlots', '\t.hidden ardLazySlots', 'ardLazySlots:']
    s += [f'\t.quad .Lresolve{i}' for i in range(len(names))]
    s += ['\t.popsection']
    with open(out_s, "w") as f:
        f.write("// Generated by make_lazy_drawing.py: do not edit.\n")
        f.write('asm(R"(\n' + "\n".join(s[1:]) + '\n)");\n')

    c = ['// Generated by make_lazy_drawing.py: do not edit.',
         '#include <cstddef>',
         'namespace ard::graphics::lazy {',
         f'extern const std::size_t kFunctionCount = {len(names)};',
         f'extern const std::size_t kLibraryCount = {len(sonames)};',
         'extern const char* const kLibraries[] = {' + ", ".join(f'"{n}"' for n in sonames) + '};',
         'extern const char* const kFunctions[] = {']
    c += [f'    "{n}",' for n in names]
    c += ['};', 'extern const unsigned short kOwners[] = {']
    c += ['    ' + ", ".join(str(o) for o in owners[k:k + 32]) + ',' for k in range(0, len(owners), 32)]
    c += ['};', '}  // namespace ard::graphics::lazy']
    with open(out_c, "w") as f:
        f.write("\n".join(c) + "\n")


if __name__ == "__main__":
    main()
