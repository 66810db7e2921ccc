#!/usr/bin/env python3
"""Where the tests' CPU goes: every test ctest knows, run as ctest runs it
(its command, environment and folder), with the CPU time of the test's
process and of every child it waited for (the desktop's X server and
window manager, the programs a test starts), so that the costliest tests
and test programs can be read off one table.

    python3 bench/cpu_dei_test.py BUILD [-j JOBS] [-R REGEX] [-E REGEX] [-L LABEL]
                                  [--al-posto OLD=NEW ...] [-o FILE.tsv]
    python3 bench/cpu_dei_test.py --costi FILE.tsv > tests/costi.cmake

Writes one line a test (name, wall s, user s, system s, exit code) to the
file (default BUILD/cpu_dei_test.tsv) and prints the sums by test program
and the twenty costliest tests. Run the servers' environment first
(scripts/servizi.sh env), as for ctest. The standalone compile check is
left out unless -R names it. -L keeps the tests with that label (e.g.
desktop). --al-posto OLD=NEW rewrites every part of the tests' commands
that holds OLD: the same tests run through a reference copy of the
programs and scripts (a folder holding the previous version's), in turn
with the current ones, so that a change is measured beside the load.

--costi writes, from such a table, the costs ctest starts the long tests
by on a machine that never ran them (tests/costi.cmake): every test of 3
seconds or more, its wall time as its cost.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time


def comando(test):
    env = dict(os.environ)
    cartella = None
    for p in test.get("properties", []):
        if p["name"] == "ENVIRONMENT":
            for v in p["value"]:
                k, _, val = v.partition("=")
                env[k] = val
        elif p["name"] == "ENVIRONMENT_MODIFICATION":
            for v in p["value"]:
                k, _, resto = v.partition("=")
                op, _, val = resto.partition(":")
                if op == "set":
                    env[k] = val
                elif op == "unset":
                    env.pop(k, None)
        elif p["name"] == "WORKING_DIRECTORY":
            cartella = p["value"]
    return test["command"], env, cartella


AL_POSTO = []


def esegui(test):
    cmd, env, cartella = comando(test)
    for vecchio, nuovo in AL_POSTO:
        cmd = [parte.replace(vecchio, nuovo) for parte in cmd]
    inizio = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, cwd=cartella, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # wait4 gives the test's own usage, and its children's once it reaped them
    _, stato, uso = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(stato)
    return test["name"], time.monotonic() - inizio, uso.ru_utime, uso.ru_stime, proc.returncode


def programma(test):
    cmd = test["command"]
    for parte in cmd:
        base = os.path.basename(parte)
        if base.startswith(("test_", "scenario_")):
            return base
    return os.path.basename(cmd[0])


def costi(tabella):
    righe = [l.rstrip("\n").split("\t") for l in open(tabella) if l.strip()]
    lunghi = sorted(((float(r[1]), r[0]) for r in righe if float(r[1]) >= 3), reverse=True)
    print("# Written by bench/cpu_dei_test.py --costi from a run of every test (wall")
    print("# seconds, three at a time on a shared machine): ctest starts the longest")
    print("# first. A name not (or no longer) among the tests is passed over.")
    print("set(_costi")
    for durata, nome in lunghi:
        print(f"  [==[{nome}]==] {durata:.1f}")
    print(")")
    print("while(_costi)")
    print("  list(POP_FRONT _costi _nome _costo)")
    print("  set_tests_properties(\"${_nome}\" PROPERTIES COST ${_costo})")
    print("endwhile()")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--costi":
        return costi(sys.argv[2])
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("-j", type=int, default=os.cpu_count())
    a.add_argument("-R", default=None)
    a.add_argument("-E", default=None)
    a.add_argument("-L", default=None)
    a.add_argument("--al-posto", action="append", default=[])
    a.add_argument("-o", default=None)
    arg = a.parse_args()
    for coppia in arg.al_posto:
        vecchio, uguale, nuovo = coppia.partition("=")
        if not uguale or not vecchio:
            a.error("--al-posto vuole OLD=NEW")
        AL_POSTO.append((vecchio, nuovo))
    elenco = json.loads(subprocess.check_output(["ctest", "--show-only=json-v1"], cwd=arg.build))["tests"]
    scelti = []
    for t in elenco:
        if arg.R and not re.search(arg.R, t["name"]):
            continue
        if not arg.R and t["name"] == "CompilaDaSolo":
            continue
        if arg.E and re.search(arg.E, t["name"]):
            continue
        if arg.L and not any(p["name"] == "LABELS" and arg.L in p["value"] for p in t.get("properties", [])):
            continue
        scelti.append(t)
    uscita = arg.o or os.path.join(arg.build, "cpu_dei_test.tsv")
    righe = []
    per_nome = {t["name"]: t for t in scelti}
    inizio = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(arg.j) as ex, open(uscita, "w") as f:
        for nome, wall, u, s, rc in ex.map(esegui, scelti):
            righe.append((nome, wall, u, s, rc))
            f.write(f"{nome}\t{wall:.3f}\t{u:.3f}\t{s:.3f}\t{rc}\n")
            f.flush()
    durata = time.monotonic() - inizio
    tot_u = sum(r[2] for r in righe)
    tot_s = sum(r[3] for r in righe)
    falliti = [r[0] for r in righe if r[4] != 0]
    print(f"{len(righe)} test in {durata:.0f} s, {arg.j} alla volta: CPU {tot_u:.0f} + {tot_s:.0f} s; "
          f"carico {os.getloadavg()[0]:.1f}; non passati: {len(falliti)}")
    for n in falliti[:20]:
        print("  non passato:", n)
    somme = {}
    for r in righe:
        p = programma(per_nome[r[0]])
        n, c = somme.get(p, (0, 0.0))
        somme[p] = (n + 1, c + r[2] + r[3])
    print("\nprogramma\ttest\tCPU s\tCPU per test s")
    for p, (n, c) in sorted(somme.items(), key=lambda x: -x[1][1]):
        print(f"{p}\t{n}\t{c:.1f}\t{c / n:.2f}")
    print("\ni venti test piu' cari (CPU s, wall s)")
    for r in sorted(righe, key=lambda r: -(r[2] + r[3]))[:20]:
        print(f"{r[2] + r[3]:.2f}\t{r[1]:.1f}\t{r[0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
