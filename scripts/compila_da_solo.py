#!/usr/bin/env python3
"""Each source that the build compiles inside a unity file, compiled alone.

A unity file (cmake/BuildSpeed.cmake) includes several sources one after
the other, so a source that forgets an include may still build: a source
before it in the same file brought the header in. The build without unity
files (-DDDT_UNITY=OFF) then fails. This check catches it in the ordinary
build: it reads the build's compile_commands.json and, for every source a
unity file holds, runs that unity file's own command on the source alone
with -fsyntax-only (the compiler's front end: no code, no object), several
at a time.

Sources the build already compiles alone (those outside unity files, and the
first of each unity file) need no check. A source checked clean is not
checked again while it, every header it read and its command stay the same:
the compiler's list of what it read is kept with a hash of each file in a
cache outside the build (DDT_DA_SOLO_CACHE, else ~/.cache/ddt-da-solo),
keyed on contents and on paths relative to the checkout and the build, so
that another clone or a fresh build folder (CI's) reuses it as the compiler
cache serves the build.

    compila_da_solo.py BUILD_DIR [JOBS]

JOBS defaults to DDT_JOBS, else 2. The exit code is 1 when a source does not
compile alone; the compiler's messages say which and why.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading
import time


def argomenti(voce):
    if "arguments" in voce:
        return list(voce["arguments"])
    return shlex.split(voce["command"])


def sorgenti_unity(file_unity):
    """The sources a unity file includes, as absolute paths."""
    cartella = os.path.dirname(file_unity)
    out = []
    with open(file_unity, encoding="utf-8") as f:
        for riga in f:
            m = re.match(r'\s*#include\s+"([^"]+)"', riga)
            if m:
                out.append(os.path.normpath(os.path.join(cartella, m.group(1))))
    return out


def comando_da_solo(args, unity, sorgente, dipendenze):
    """The unity file's command on one source: no object, no dependency file
    of the build's, the headers read written to `dipendenze`."""
    out = []
    salta = 0
    for a in args:
        if salta:
            salta -= 1
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            salta = 1
            continue
        if a in ("-c", "-MD", "-MMD") or a == unity:
            continue
        # Wanted only by the unity file (see cmake/BuildSpeed.cmake).
        if a == "-Wno-subobject-linkage":
            continue
        out.append(a)
    return out + ["-fsyntax-only", "-MD", "-MF", dipendenze, sorgente]


def letti(file_d):
    """The files a dependency file names (the source and its headers)."""
    try:
        with open(file_d, encoding="utf-8") as f:
            testo = f.read().replace("\\\n", " ")
    except OSError:
        return None
    _, _, elenco = testo.partition(":")
    return [p.replace("\\ ", " ") for p in re.findall(r"(?:\\ |\S)+", elenco)]


class Impronte:
    """Hashes of file contents, each file read once a run; paths written
    relative to the checkout (@SRC@) and to the build (@BUILD@)."""

    def __init__(self, sorgenti, build):
        self.radici = [(build + os.sep, "@BUILD@/"), (sorgenti + os.sep, "@SRC@/")]
        self.fatte = {}
        self.lock = threading.Lock()

    def relativo(self, p):
        for radice, segno in self.radici:
            if p.startswith(radice):
                return segno + p[len(radice):]
        return p

    def assoluto(self, p):
        for radice, segno in self.radici:
            if p.startswith(segno):
                return radice + p[len(segno):]
        return p

    def di(self, p):
        with self.lock:
            if p in self.fatte:
                return self.fatte[p]
        try:
            with open(p, "rb") as f:
                h = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            h = ""
        with self.lock:
            self.fatte[p] = h
        return h


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    lavori = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("DDT_JOBS", "2") or 2)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        voci = json.load(f)
    cartella_unity = os.path.join(build, "unity") + os.sep
    cartella_d = os.path.join(build, "da_solo")
    os.makedirs(cartella_d, exist_ok=True)
    sorgenti_radice = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cache = os.environ.get("DDT_DA_SOLO_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "ddt-da-solo")
    os.makedirs(cache, exist_ok=True)
    impronte = Impronte(sorgenti_radice, build)

    compiti = {}
    for v in voci:
        unity = os.path.normpath(os.path.join(v["directory"], v["file"]))
        if not unity.startswith(cartella_unity):
            continue
        args = argomenti(v)
        # The first source of a unity file has nothing before it: the build
        # has compiled it alone already.
        for s in sorgenti_unity(unity)[1:]:
            if s in compiti:
                continue
            nome = hashlib.sha1(s.encode()).hexdigest()[:16]
            file_d = os.path.join(cartella_d, nome + ".d")
            comando = comando_da_solo(args, v["file"], s, file_d)
            comando = [a if a != unity else s for a in comando]
            compiti[s] = (v["directory"], comando, file_d)

    if not compiti:
        print("compila_da_solo: nessun file unity (build senza -DDDT_UNITY=ON): niente da controllare")
        return 0

    def chiave(sorgente, comando):
        # The command with its own dependency file left out: it names the
        # build folder's copy, not what is compiled.
        testo = "\0".join(impronte.relativo(a) for a in comando if not a.endswith(".d"))
        return hashlib.sha256((testo + "\0" + impronte.di(sorgente)).encode()).hexdigest()

    def in_cache(k):
        try:
            with open(os.path.join(cache, k[:2], k), encoding="utf-8") as f:
                righe = f.read().splitlines()
        except OSError:
            return False
        if not righe:
            return False
        for r in righe:
            p, _, h = r.rpartition("\t")
            if not p or impronte.di(impronte.assoluto(p)) != h:
                return False
        return True

    def ricorda(k, file_d, cwd):
        files = letti(file_d)
        if not files:
            return
        files = [os.path.normpath(os.path.join(cwd, p)) for p in files]
        cartella = os.path.join(cache, k[:2])
        os.makedirs(cartella, exist_ok=True)
        testo = "".join(impronte.relativo(p) + "\t" + impronte.di(p) + "\n" for p in files)
        provvisorio = os.path.join(cartella, k + ".%d.%d" % (os.getpid(), threading.get_ident()))
        with open(provvisorio, "w", encoding="utf-8") as f:
            f.write(testo)
        os.replace(provvisorio, os.path.join(cartella, k))

    def esegui(sorgente):
        cartella, comando, file_d = compiti[sorgente]
        k = chiave(sorgente, comando)
        if in_cache(k):
            return sorgente, None, True
        r = subprocess.run(comando, cwd=cartella, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            return sorgente, r.stdout or "(il compilatore non ha detto altro)", False
        ricorda(k, file_d, cartella)
        return sorgente, None, False

    inizio = time.monotonic()
    falliti = []
    gia = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, lavori)) as pool:
        for sorgente, errore, saltato in pool.map(esegui, sorted(compiti)):
            gia += saltato
            if errore is not None:
                falliti.append(sorgente)
                print("=== " + os.path.relpath(sorgente) + " non si compila da solo:\n" + errore, file=sys.stderr)
    durata = time.monotonic() - inizio
    print("compila_da_solo: %d sorgenti (%d già controllati), %d job, %.1f s" %
          (len(compiti), gia, lavori, durata))
    if falliti:
        print("compila_da_solo: %d sorgenti non si compilano da soli (manca un #include?):" % len(falliti),
              file=sys.stderr)
        for s in falliti:
            print("  " + os.path.relpath(s), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
