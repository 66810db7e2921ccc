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
first of each unity file) need no check. Nor does a source already checked
clean with exactly the same inputs: its key is a hash of the command (paths
written relative to the checkout and the build), of the source and of every
file of ours it includes, followed through the include paths as the
compiler looks them up, and of the system's side of its unity file's
compilation: the compiler's major and minor version and the system's
headers the build read for it (Ninja's record of each compilation), each
as its package and that package's upstream major and minor version
(`dpkg -S`), or, for a header no package installed, as its path and
content. Within a release a package's point updates are fixes: a header
of them may gain an include (glibc's 2.36-9+deb12u15 made bits/fcntl-linux.h
include bits/cloexec.h), and taking away what a source of ours relied on
is not among what they do. So a fresh Debian 12, with the archive's newest
point updates or without the security ones, finds the keys written on
another machine: by the headers' contents, a machine at other point
updates checked 260 of 448 sources again (ten minutes), and by their paths
a third of them. Without Ninja's record (another generator), the
packages that install into the include folders count, all of them.
The compiler's front end reads some 150,000 lines for each of our sources,
seconds of work each; finding the key reads only our own files and asks
dpkg once about the system's headers.

The keys checked clean are kept in two places:
- the build folder (da_solo/fatti), for the next run of this build;
- the checkout (scripts/compila_da_solo.fatti), for a fresh clone, a fresh
  build folder and a machine that starts clean (CI's): it pays only for
  what changed since the file was written. `--aggiorna` writes it anew from
  this run (the keys of every source now checked clean, nothing else), and
  is run before a commit that changes sources or headers; a file left
  behind costs time, never a missed check, since a key that does not match
  is checked.

    compila_da_solo.py BUILD_DIR [JOBS] [--aggiorna]

JOBS defaults to DDT_JOBS, else the processors it may run on (taskset's).
The exit code is 1 when a source does not compile alone; the compiler's
messages say which and why.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

QUI = os.path.dirname(os.path.abspath(__file__))
SORGENTI = os.path.dirname(QUI)
FATTI_CHECKOUT = os.path.join(QUI, "compila_da_solo.fatti")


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


def comando_da_solo(args, unity, sorgente):
    """The unity file's command on one source: no object, no dependency file."""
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
        # Debug information changes no diagnostic: without it the key is
        # the same for the test command's build (none) and a developer's.
        if a.startswith("-g"):
            continue
        out.append(a)
    return out + ["-fsyntax-only", sorgente]


def cartelle_include(comando, cwd):
    """The command's include folders in the compiler's order of look-up:
    (quoted-only folders, folders for both kinds)."""
    virgolette, tutte = [], []
    i = 0
    while i < len(comando):
        a = comando[i]
        for opzione, lista in (("-iquote", virgolette), ("-isystem", tutte), ("-I", tutte), ("-idirafter", tutte)):
            if a == opzione and i + 1 < len(comando):
                lista.append(os.path.normpath(os.path.join(cwd, comando[i + 1])))
                i += 1
                break
            if a.startswith(opzione) and len(a) > len(opzione):
                lista.append(os.path.normpath(os.path.join(cwd, a[len(opzione):])))
                break
        i += 1
    return tuple(virgolette), tuple(tutte)


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Chiavi:
    """The key of a source: its command, itself and what of ours it includes."""

    def __init__(self, build, impronta_sistema):
        self.radici = [(build + os.sep, "@BUILD@/"), (SORGENTI + os.sep, "@SRC@/")]
        self.sistema = impronta_sistema
        self.compilatore = ""
        self.contenuti = {}
        self.inclusi = {}

    def nostro(self, p):
        return any(p.startswith(r) for r, _ in self.radici)

    def relativo(self, p):
        for radice, segno in self.radici:
            if p.startswith(radice):
                return segno + p[len(radice):]
        return p

    def argomento(self, a):
        """An argument of the command with the checkout's and the build's
        folders written relative, wherever they stand in it (-I/..., a
        definition's value)."""
        for radice, segno in self.radici:
            a = a.replace(radice, segno).replace(radice.rstrip(os.sep), segno.rstrip("/"))
        return a

    def impronta(self, p):
        if p not in self.contenuti:
            try:
                with open(p, "rb") as f:
                    self.contenuti[p] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.contenuti[p] = ""
        return self.contenuti[p]

    def diretti(self, p, cartelle):
        """The files of ours that `p` includes directly. Every include line
        counts, also one inside #if or a comment: a key over more files only
        changes more often."""
        chiave = (p, cartelle)
        if chiave in self.inclusi:
            return self.inclusi[chiave]
        virgolette, tutte = cartelle
        out = []
        try:
            with open(p, encoding="utf-8", errors="replace") as f:
                testo = f.read()
        except OSError:
            testo = ""
        for tipo, nome in INCLUDE.findall(testo):
            dove = ((os.path.dirname(p),) + virgolette if tipo == '"' else ()) + tutte
            for c in dove:
                candidato = os.path.normpath(os.path.join(c, nome))
                if os.path.isfile(candidato):
                    # A header of the system's, whatever its folder, is in
                    # the key's system part (its package and version).
                    if self.nostro(candidato):
                        out.append(candidato)
                    break
        self.inclusi[chiave] = out
        return out

    def sistema_di(self, intestazioni, pacchetti):
        """The system's part of a key: the compiler, and the system's
        headers read, each as its package's name and major and minor
        version (`pacchetti`), or by path and content where no package
        owns it."""
        voci = set()
        for p in intestazioni:
            voci.add(pacchetti.get(p) or (p + "\t" + self.impronta(p)))
        h = hashlib.sha256(self.compilatore.encode())
        for v in sorted(voci):
            h.update(("\0" + v).encode())
        return h.hexdigest()

    def di(self, sorgente, comando, cwd, sistema=None):
        cartelle = cartelle_include(comando, cwd)
        visti = {sorgente}
        coda = [sorgente]
        while coda:
            p = coda.pop()
            for q in self.diretti(p, cartelle):
                if q not in visti:
                    visti.add(q)
                    coda.append(q)
        h = hashlib.sha256()
        h.update((self.sistema if sistema is None else sistema).encode())
        h.update("\0".join(self.argomento(a) for a in comando).encode())
        for p in sorted(visti, key=self.relativo):
            h.update(("\0" + self.relativo(p) + "\t" + self.impronta(p)).encode())
        return h.hexdigest()


def versioni_maggiori(pacchetti):
    """Installed packages by "name:architecture", each its upstream major
    and minor version (`dpkg-query`)."""
    if not pacchetti:
        return {}
    v = subprocess.run(["dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Version}\\n"] + sorted(pacchetti),
                       capture_output=True, text=True)
    out = {}
    for riga in v.stdout.splitlines():
        nome, _, versione = riga.partition(" ")
        out[nome] = versione_maggiore(versione)
    return out


def pacchetti_delle_intestazioni(percorsi):
    """For each header path a package installed, "package major.minor";
    the paths no package owns (or all, without dpkg) are left out."""
    percorsi = sorted(set(percorsi))
    if not percorsi:
        return {}
    try:
        r = subprocess.run(["dpkg", "-S"] + percorsi, capture_output=True, text=True)
    except OSError:
        return {}
    di = {}
    for riga in r.stdout.splitlines():
        nomi, sep, percorso = riga.partition(": ")
        # "diversion by ... from: ..." and "... to: ..." name no package
        if not sep or nomi.startswith("diversion by "):
            continue
        di[percorso] = sorted(n.strip() for n in nomi.split(","))
    versioni = {}
    try:
        for nome, versione in versioni_maggiori({n for v in di.values() for n in v}).items():
            versioni[nome] = versioni[nome.split(":")[0]] = versione
    except OSError:
        return {}
    out = {}
    for percorso, pacchetti in di.items():
        if all(n in versioni for n in pacchetti):
            out[percorso] = " ".join("%s %s" % (n.split(":")[0], versioni[n]) for n in pacchetti)
    return out


def intestazioni_di_sistema(build):
    """For each object the build compiled, the headers outside the checkout
    and the build that its compilation read, from Ninja's record of them
    (absolute paths of the objects); None without that record. An object
    whose record is out of date is left out."""
    if not os.path.exists(os.path.join(build, "build.ninja")):
        return None
    try:
        r = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    except OSError:
        return None
    if r.returncode != 0:
        return None
    nostre = (SORGENTI + os.sep, build + os.sep)
    out = {}
    corrente = None
    for riga in r.stdout.splitlines():
        if riga and not riga[0].isspace():
            oggetto, _, stato = riga.partition(": ")
            corrente = None
            if stato.rstrip().endswith("(VALID)"):
                corrente = out.setdefault(os.path.normpath(os.path.join(build, oggetto)), [])
        elif corrente is not None and riga.strip():
            p = os.path.normpath(os.path.join(build, riga.strip()))
            if not (p + os.sep).startswith(nostre):
                corrente.append(p)
    return out


# A compiler's own headers (stddef.h, stdarg.h...): clang's, in its
# resource folder, where an object was compiled by clang (the tests' own
# sources in the test command's build, cmake/BuildSpeed.cmake).
PROPRIE_DI_CLANG = re.compile(r"/lib/clang/[0-9][^/]*/include/(.*)$")


def come_le_legge(letti, compilatore):
    """The headers an object read, as the check's compiler would read them:
    the check runs the command's compiler (compile_commands.json names
    GCC's, whatever compiled the object), so where clang compiled it, a
    header of clang's own stands for the one of the same name among GCC's
    own, and one GCC has not is left out. Both compilers read the same
    libstdc++ and system headers otherwise, so a source's key is the same
    in either build, and one checked in either is checked for both."""
    if not any(PROPRIE_DI_CLANG.search(p) for v in letti.values() for p in v):
        return letti
    try:
        r = subprocess.run([compilatore, "-print-file-name=include"], capture_output=True, text=True)
        proprie = r.stdout.strip()
    except OSError:
        proprie = ""
    out = {}
    for oggetto, percorsi in letti.items():
        nuovi = []
        for p in percorsi:
            m = PROPRIE_DI_CLANG.search(p)
            if m is None:
                nuovi.append(p)
            elif proprie and os.path.isfile(os.path.join(proprie, m.group(1))):
                nuovi.append(os.path.join(proprie, m.group(1)))
        out[oggetto] = sorted(set(nuovi))
    return out


def oggetto_del_comando(args, cartella):
    for i, a in enumerate(args[:-1]):
        if a == "-o":
            return os.path.normpath(os.path.join(cartella, args[i + 1]))
    return None


def versione_maggiore(versione):
    """'2:6.4.2+dfsg-10' -> '6.4', '2.36-9+deb12u14' -> '2.36',
    '6.1.187-1' -> '6.1': what a release's point updates leave alone."""
    a_monte = versione.split(":", 1)[-1].rsplit("-", 1)[0]
    parti = re.match(r"[0-9]+(\.[0-9]+)?", a_monte)
    return parti.group(0) if parti else a_monte


def compilatori(comandi):
    """The commands' compilers, by name and upstream major and minor
    version (a point update changes no diagnostic a check relies on)."""
    righe = []
    for cc in sorted({c[0] for c in comandi}):
        v = subprocess.run([cc, "-dumpfullversion"], capture_output=True, text=True)
        righe.append(os.path.basename(cc) + " " + versione_maggiore(v.stdout.strip()))
    return "\n".join(righe)


def impronta_sistema(comandi, build):
    """The compiler and the system's headers, as the versions of the
    packages that install into the include folders the commands read
    (the compiler's own and their -isystem ones), to the major and minor
    version: Debian gives a header a new content only with a new version
    of its package, and within a release only fixes, which leave a header's
    includes as they were."""
    righe = [compilatori(comandi)]
    cartelle = set()
    for cc in sorted({c[0] for c in comandi}):
        r = subprocess.run([cc, "-xc++", "-E", "-v", "/dev/null"], capture_output=True, text=True)
        dentro = False
        for riga in r.stderr.splitlines():
            if riga.startswith("#include <...>"):
                dentro = True
            elif riga.startswith("End of search list"):
                dentro = False
            elif dentro:
                cartelle.add(os.path.normpath(riga.strip()))
    nostre = (SORGENTI + os.sep, build + os.sep)
    for c in comandi:
        for p in cartelle_include(c, "/")[1]:
            if not (p + os.sep).startswith(nostre):
                cartelle.add(p)
    cartelle = sorted(c for c in cartelle if os.path.isdir(c))
    pacchetti = set()
    r = subprocess.run(["dpkg", "-S"] + cartelle, capture_output=True, text=True)
    for riga in r.stdout.splitlines():
        nomi, _, _ = riga.partition(": ")
        pacchetti.update(n.strip() for n in nomi.split(","))
    righe += ["%s %s" % voce for voce in sorted(versioni_maggiori(pacchetti).items())]
    # Headers no package installed (/usr/local/include): by name, size and time.
    for c in cartelle:
        if c.startswith("/usr/local"):
            for radice, _, nomi in os.walk(c):
                for n in sorted(nomi):
                    st = os.stat(os.path.join(radice, n))
                    righe.append("%s %d %d" % (os.path.join(radice, n), st.st_size, int(st.st_mtime)))
    return hashlib.sha256("\n".join(righe).encode()).hexdigest()


def leggi_fatti(percorso):
    try:
        with open(percorso, encoding="utf-8") as f:
            return {r.split(" ", 1)[0] for r in f if r.strip() and not r.startswith("#")}
    except OSError:
        return set()


def scrivi(percorso, testo):
    provvisorio = "%s.%d" % (percorso, os.getpid())
    with open(provvisorio, "w", encoding="utf-8") as f:
        f.write(testo)
    os.replace(provvisorio, percorso)


def raggruppamento_di_serie(build):
    """True when the build groups its sources in unity files as a fresh
    clone does. Which sources are checked follows the grouping: a file
    written from a build configured with another batch (a value kept in its
    CMake cache from an older default) lists other sources, and every clean
    machine then checks the missing ones again, minutes of each run."""
    def valore(percorso, schema):
        try:
            with open(percorso, encoding="utf-8") as f:
                m = re.search(schema, f.read(), re.M)
        except OSError:
            return None
        return m.group(1) if m else None
    qui = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    di_serie = valore(os.path.join(qui, "cmake", "BuildSpeed.cmake"), r"^set\(DDT_UNITY_BATCH (\d+) CACHE")
    della_build = valore(os.path.join(build, "CMakeCache.txt"), r"^DDT_UNITY_BATCH:STRING=(\d+)$")
    if di_serie and della_build and di_serie != della_build:
        print("compila_da_solo: %s non scritto: la build raggruppa %s sorgenti per file, un clone nuovo %s "
              "(cmake -DDDT_UNITY_BATCH=%s %s)" % (os.path.relpath(FATTI_CHECKOUT), della_build, di_serie, di_serie, build),
              file=sys.stderr)
        return False
    return True


def main():
    posizionali = [a for a in sys.argv[1:] if not a.startswith("--")]
    aggiorna = "--aggiorna" in sys.argv[1:]
    if not posizionali:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(posizionali[0])
    if aggiorna and not raggruppamento_di_serie(build):
        return 2
    lavori = int(posizionali[1]) if len(posizionali) > 1 else int(os.environ.get("DDT_JOBS") or len(os.sched_getaffinity(0)) or 2)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        voci = json.load(f)
    cartella_unity = os.path.join(build, "unity") + os.sep
    cartella_fatti = os.path.join(build, "da_solo")
    os.makedirs(cartella_fatti, exist_ok=True)
    fatti_build = os.path.join(cartella_fatti, "fatti")

    compiti = {}
    oggetti = {}  # the unity file's object, for each source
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
            comando = comando_da_solo(args, v["file"], s)
            comando = [a if a != unity else s for a in comando]
            compiti[s] = (v["directory"], comando)
            oggetti[s] = oggetto_del_comando(args, v["directory"])

    if not compiti:
        print("compila_da_solo: nessun file unity (build senza -DDDT_UNITY=ON): niente da controllare")
        return 0

    inizio = time.monotonic()
    comandi = [c for _, c in compiti.values()]
    letti = come_le_legge(intestazioni_di_sistema(build) or {}, comandi[0][0])
    # The packages' versions only where the build's record lacks an object
    # (asking dpkg about the include folders takes a second).
    senza_record = any(o not in letti for o in oggetti.values())
    chiavi = Chiavi(build, impronta_sistema(comandi, build) if senza_record else "")
    chiavi.compilatore = compilatori(comandi)
    pacchetti = pacchetti_delle_intestazioni(p for o in set(oggetti.values()) if o in letti for p in letti[o])
    sistema_di = {o: chiavi.sistema_di(letti[o], pacchetti) for o in set(oggetti.values()) if o in letti}
    chiave_di = {s: chiavi.di(s, c, d, sistema_di.get(oggetti[s])) for s, (d, c) in compiti.items()}
    gia = leggi_fatti(fatti_build) | leggi_fatti(FATTI_CHECKOUT)
    da_fare = sorted(s for s in compiti if chiave_di[s] not in gia)

    def esegui(sorgente):
        cartella, comando = compiti[sorgente]
        r = subprocess.run(comando, cwd=cartella, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            return sorgente, r.stdout or "(il compilatore non ha detto altro)"
        return sorgente, None

    falliti = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, lavori)) as pool:
        for sorgente, errore in pool.map(esegui, da_fare):
            if errore is not None:
                falliti.append(sorgente)
                print("=== " + os.path.relpath(sorgente) + " non si compila da solo:\n" + errore, file=sys.stderr)
    puliti = {s: chiave_di[s] for s in compiti if s not in falliti}
    # The build's own record keeps what it held: a source changed and
    # changed back is not checked twice.
    scrivi(fatti_build, "".join(k + "\n" for k in sorted(leggi_fatti(fatti_build) | set(puliti.values()))))
    if aggiorna and not falliti:
        scrivi(FATTI_CHECKOUT,
               "# Sources checked to compile alone (scripts/compila_da_solo.py --aggiorna): key and source.\n" +
               "".join("%s %s\n" % (k, chiavi.relativo(s)) for s, k in sorted(puliti.items(), key=lambda x: x[1])))
    durata = time.monotonic() - inizio
    print("compila_da_solo: %d sorgenti, %d controllati ora (%d già controllati con gli stessi file), %d job, %.1f s" %
          (len(compiti), len(da_fare), len(compiti) - len(da_fare), lavori, durata))
    if falliti:
        print("compila_da_solo: %d sorgenti non si compilano da soli (manca un #include?):" % len(falliti),
              file=sys.stderr)
        for s in falliti:
            print("  " + os.path.relpath(s), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
