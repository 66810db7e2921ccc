#!/usr/bin/python3
"""Calls that spell out an argument equal to their callee's default.

    python3 scripts/predefiniti.py BUILD [--tutti]

Reads BUILD/compile_commands.json (every library, test and bench the build
compiles), parses each unit with libclang (Debian: python3-clang-14) and
prints, for each call into the program's own code (src/, tests/, bench/):

  file:line  Callee  trailing: args    the arguments that can go (a call
                                       gives what differs, and no more)
  file:line  Callee  inner: args       a default before an argument that is
                                       not one: the options go by name

Without --tutti an inner default that is the legacy's "missing" (vb::Missing,
the legacy's empty position) is not listed. Exit status 1 when a trailing
default is found. A call written inside a test's assertion macro is not
read: the unit holds no place for its arguments.
"""
import json
import multiprocessing
import os
import re
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
import clang.cindex as ci  # noqa: E402

ci.Config.set_library_file("/usr/lib/llvm-14/lib/libclang-14.so.1")
RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOSTRI = tuple(os.path.join(RADICE, d) + os.sep for d in ("src", "tests", "bench"))


def normale(t):
    return re.sub(r"\b(vb|std)::", "", t).replace(" ", "")


def uguale(arg, predefinito, tipo):
    a, b = normale(arg), normale(predefinito)
    if a == b:
        return True
    if {a, b} <= {"{}", '""'} and "string" in tipo:
        return True
    return {a, b} <= {"{}", "nullopt"} and "optional" in tipo


def testo(cursore):
    return "".join(t.spelling for t in cursore.get_tokens())


def predefinito(parametro):
    parole = [t.spelling for t in parametro.get_tokens()]
    return "".join(parole[parole.index("=") + 1:]) if "=" in parole else None


def unita(voce):
    args, salta = [], False
    for a in voce["command"].split()[1:]:
        if salta:
            salta = False
        elif a == "-o":
            salta = True
        elif a != "-c" and not a.endswith(".cpp") and not a.startswith("-W"):
            args.append(a)
    args += ["-Wno-everything", "-resource-dir", "/usr/lib/llvm-14/lib/clang/14.0.6"]
    tu = ci.Index.create().parse(voce["file"], args=args)
    trovate = []
    for c in tu.cursor.walk_preorder():
        try:
            if c.kind != ci.CursorKind.CALL_EXPR or not c.location.file:
                continue
            file = os.path.normpath(c.location.file.name)
            ref = c.referenced
            if not file.startswith(NOSTRI) or ref is None or not ref.location.file:
                continue
            if not os.path.normpath(ref.location.file.name).startswith(NOSTRI):
                continue
            parametri = list(ref.get_arguments())
            scritti = []
            for a in list(c.get_arguments())[: len(parametri)]:
                e = a.extent
                dentro = e.start.file and os.path.normpath(e.start.file.name) == file
                scritti.append(testo(a) if dentro and e.start.offset < e.end.offset else None)
            uguali = [
                i for i, s in enumerate(scritti)
                if s is not None and (d := predefinito(parametri[i])) is not None
                and uguale(s, d, parametri[i].type.spelling)
            ]
            if not uguali:
                continue
            ultimo = max((i for i, s in enumerate(scritti) if s is not None), default=-1)
            k = ultimo
            while k >= 0 and k in uguali:
                k -= 1
            coda = [scritti[i] for i in range(k + 1, ultimo + 1)]
            dentro = [scritti[i] for i in uguali if i <= k]
            trovate.append((os.path.relpath(file, RADICE), c.location.line, ref.spelling, coda, dentro))
        except ValueError:  # a cursor kind this libclang binding does not name
            continue
    return trovate


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    tutti = "--tutti" in sys.argv
    with open(os.path.join(sys.argv[1], "compile_commands.json")) as f:
        voci = json.load(f)
    with multiprocessing.Pool(os.cpu_count()) as pool:
        risultati = pool.map(unita, voci)
    viste, esito = set(), 0
    for r in risultati:
        for file, riga, nome, coda, dentro in r:
            if not tutti:
                dentro = [d for d in dentro if normale(d) != "Missing"]
            for genere, args in (("trailing", coda), ("inner", dentro)):
                chiave = (file, riga, nome, genere, tuple(args))
                if args and chiave not in viste:
                    viste.add(chiave)
                    print(f"{file}:{riga}  {nome}  {genere}: {', '.join(args)}")
                    esito |= genere == "trailing"
    return esito


if __name__ == "__main__":
    sys.exit(main())
