#!/usr/bin/env python3
"""The CPU a whole ctest run costs, the test servers' own included: ctest
and every process it waited for (the tests, their desktops, the programs
they start), and the CPU the PostgreSQL, CUPS and SMTP servers of
scripts/servizi.sh spent meanwhile (each server's process, its live
children and the children it reaped, read from /proc before and after).

    python3 bench/cpu_ctest.py BUILD [ctest arguments...]

Run the servers' environment first (scripts/servizi.sh env), as for ctest;
the arguments go to ctest as they are (e.g. --parallel 3 -R test_header).
Prints the wall time, ctest's user and system CPU, each server's, and the
sums; ctest's exit code is kept.
"""
import os
import resource
import subprocess
import sys
import time

TICK = os.sysconf("SC_CLK_TCK")
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def campi(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            testo = f.read()
    except OSError:
        return None
    # the name may hold spaces and brackets: the fields follow the last ')'
    return testo[testo.rindex(")") + 2:].split()


def figli():
    per_padre = {}
    for voce in os.listdir("/proc"):
        if voce.isdigit():
            c = campi(voce)
            if c:
                per_padre.setdefault(int(c[1]), []).append(int(voce))
    return per_padre


def cpu_albero(pid, per_padre):
    """user and system seconds of `pid`, its reaped children and its live
    descendants."""
    utente = sistema = 0.0
    c = campi(pid)
    if not c:
        return 0.0, 0.0
    # fields 14-17 of stat (utime stime cutime cstime), here from index 11
    utente += (int(c[11]) + int(c[13])) / TICK
    sistema += (int(c[12]) + int(c[14])) / TICK
    for figlio in per_padre.get(pid, []):
        u, s = cpu_albero(figlio, per_padre)
        utente += u
        sistema += s
    return utente, sistema


def porte(build):
    """The ports scripts/servizi.sh chose, from the build folder."""
    env = dict(os.environ)
    try:
        with open(os.path.join(build, "servizi.env")) as f:
            for parola in f.read().split():
                k, uguale, v = parola.partition("=")
                if uguale and k.startswith("DDT_") and k not in os.environ:
                    env[k] = v
    except OSError:
        pass
    return env


def pid_server(build):
    """The servers' main processes, by name."""
    out = {}
    env = porte(build)
    pg = subprocess.run(["bash", f"{ROOT}/scripts/pg.sh", "dir"], capture_output=True, text=True,
                        env=env).stdout.strip()
    try:
        with open(os.path.join(pg, "postmaster.pid")) as f:
            out["PostgreSQL"] = int(f.readline())
    except (OSError, ValueError):
        pass
    porta_cups = env.get("DDT_CUPS_PORT", "")
    porta_smtp = env.get("DDT_SMTP_PORT", "")
    for voce in os.listdir("/var/tmp"):
        pidfile = None
        if voce.startswith("ddt-cups-") and voce.endswith("-" + porta_cups):
            pidfile, nome = os.path.join("/var/tmp", voce, "cupsd.pid"), "CUPS"
        elif voce.startswith("ddt-smtp-") and voce.endswith("-" + porta_smtp):
            pidfile, nome = os.path.join("/var/tmp", voce, "smtp.pid"), "SMTP"
        if pidfile:
            try:
                with open(pidfile) as f:
                    pid = int(f.readline())
                os.kill(pid, 0)
                out[nome] = pid
            except (OSError, ValueError):
                pass
    return out


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = sys.argv[1]
    server = pid_server(build)
    per_padre = figli()
    prima = {n: cpu_albero(p, per_padre) for n, p in server.items()}
    inizio = time.monotonic()
    rc = subprocess.run(["ctest", *sys.argv[2:]], cwd=build).returncode
    parete = time.monotonic() - inizio
    uso = resource.getrusage(resource.RUSAGE_CHILDREN)
    per_padre = figli()
    dopo = {n: cpu_albero(p, per_padre) for n, p in server.items()}
    print(f"wall {parete:.0f} s")
    print(f"ctest and its children: user {uso.ru_utime:.0f} s, system {uso.ru_stime:.0f} s")
    tot_u, tot_s = uso.ru_utime, uso.ru_stime
    for n in server:
        u = dopo[n][0] - prima[n][0]
        s = dopo[n][1] - prima[n][1]
        tot_u += u
        tot_s += s
        print(f"{n}: user {u:.0f} s, system {s:.0f} s")
    print(f"total: user {tot_u:.0f} s, system {tot_s:.0f} s, {(tot_u + tot_s) / 60:.1f} CPU-minutes")
    return rc


if __name__ == "__main__":
    sys.exit(main())
