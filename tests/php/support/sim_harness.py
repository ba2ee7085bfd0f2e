#!/usr/bin/env python3
"""Runs a command beside the simulated clusters that the PHP network tests talk to.

    sim_harness.py --sim PATH/qor-sim --work DIR -- command [args...]

Starts, each on a free port (--port 0) and each waited for through its --ready-file:
  main  3 nodes on 127.0.0.1-127.0.0.3, no authentication, no TLS;
  auth  1 node with PasswordAuthenticator and one account whose password is made here;
  tls   1 node with TLS (the sim writes its test CA and a client certificate into DIR/tls);
  qor   1 node with the extended server's QorAuthenticator (SASL PLAIN, one account);
  echo  1 node in echo mode (--echo): an EXECUTE, or a QUERY with values, is answered by one row
        holding the bound values as received, typed by the statement's bind markers;
  krb   1 QorAuthenticator node that also offers GSSAPI, in a throw-away Kerberos realm whose
        KDC tests/extended/test_realm.sh starts under DIR/realm (its KRB5_* variables are
        passed on, so the command's driver logs in as the realm's client, alice);
and, for the failure cases of peer verification, an `openssl s_server` that presents a
certificate from a second, unrelated test CA for an address that is not its own (DIR/other).
The command gets their ports and files through QOR_SIM_* variables (see common.inc) and its exit
status is returned. Every process started here is stopped at the end, also after a failure.
"""
import json
import os
import secrets
import signal
import subprocess
import sys
import time

READY_SECONDS = 60


def wait_ready(proc, path, name):
    deadline = time.monotonic() + READY_SECONDS
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError(f"{name} exited with {proc.returncode} before it was ready")
        try:
            with open(path) as f:
                return json.load(f)
        except (FileNotFoundError, json.JSONDecodeError):
            time.sleep(0.05)
    raise RuntimeError(f"{name} was not ready within {READY_SECONDS} s")


def start_sim(sim, work, name, extra, procs, env=None):
    ready = os.path.join(work, f"{name}.ready.json")
    if os.path.exists(ready):
        os.remove(ready)
    log = open(os.path.join(work, f"{name}.log"), "w")
    proc = subprocess.Popen([sim, "--port", "0", "--ready-file", ready] + extra,
                            stdout=log, stderr=subprocess.STDOUT, env=env)
    procs.append(proc)
    return wait_ready(proc, ready, f"qor-sim {name}")


REALM_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "extended",
                            "test_realm.sh")


class Realm:
    """Stops the realm's KDC like the processes started here (poll/send_signal/wait)."""

    def __init__(self, directory):
        self.directory = directory
        self.returncode = None

    def poll(self):
        return self.returncode

    def send_signal(self, _):
        subprocess.call(["bash", REALM_SCRIPT, "stop", self.directory])
        self.returncode = 0

    def wait(self, timeout=None):
        return 0

    def kill(self):
        self.send_signal(None)


def start_realm(work, procs):
    directory = os.path.join(work, "realm")
    if os.path.isdir(directory):
        subprocess.call(["bash", REALM_SCRIPT, "stop", directory])
        subprocess.call(["rm", "-rf", directory])
    os.makedirs(directory)
    out = subprocess.run(["bash", REALM_SCRIPT, "start", directory], capture_output=True,
                         text=True)
    procs.append(Realm(directory))
    if out.returncode != 0:
        raise RuntimeError(f"the Kerberos realm did not start: {out.stderr}")
    return dict(line.split("=", 1) for line in out.stdout.splitlines() if "=" in line)


def openssl(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def start_mismatch_server(work, procs):
    """A TLS server whose certificate names 10.255.255.1, served on 127.0.0.1."""
    other = os.path.join(work, "other")
    os.makedirs(other, exist_ok=True)
    ca_key, ca = os.path.join(other, "ca-key.pem"), os.path.join(other, "ca.pem")
    key, csr, cert = (os.path.join(other, n) for n in ("server-key.pem", "server.csr", "server.pem"))
    ext = os.path.join(other, "san.ext")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
            "-days", "2", "-subj", "/CN=qor php tests other CA")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
            "-subj", "/CN=10.255.255.1")
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:10.255.255.1\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
            "-out", cert, "-days", "2", "-extfile", ext)
    log_path = os.path.join(work, "mismatch.log")
    log = open(log_path, "w")
    # -www: answers each connection by itself, never waiting on its own standard input.
    proc = subprocess.Popen(["openssl", "s_server", "-www", "-accept", "127.0.0.1:0", "-cert",
                             cert, "-key", key], stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT)
    procs.append(proc)
    # s_server names its port once it listens: "ACCEPT 127.0.0.1:<port>".
    deadline = time.monotonic() + READY_SECONDS
    line = None
    while line is None:
        if proc.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("openssl s_server did not start")
        with open(log_path) as f:
            line = next((l for l in f if l.startswith("ACCEPT")), None)
        if line is None:
            time.sleep(0.05)
    return other, int(line.strip().rsplit(":", 1)[1])


def main(argv):
    if "--" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    options, command = argv[1:split], argv[split + 1:]
    opts = dict(zip(options[::2], options[1::2]))
    sim, work = opts["--sim"], opts["--work"]
    os.makedirs(work, exist_ok=True)
    procs = []
    env = dict(os.environ)
    try:
        main_sim = start_sim(sim, work, "main", ["--nodes", "3"], procs)
        # Every simulated node listens on loopback: 127.0.0.1 and up.
        env["QOR_SIM_HOST"] = "127.0.0.1"
        env["QOR_SIM_PORT"] = str(main_sim["port"])
        env["QOR_SIM_CONTROL"] = str(main_sim["control_port"])

        password = secrets.token_hex(16)
        auth = start_sim(sim, work, "auth", ["--auth", "password", "--username", "qor_php",
                                             "--password", password], procs)
        env["QOR_SIM_AUTH_PORT"] = str(auth["port"])
        env["QOR_SIM_AUTH_CONTROL"] = str(auth["control_port"])
        env["QOR_SIM_AUTH_USERNAME"] = "qor_php"
        env["QOR_SIM_AUTH_PASSWORD"] = password

        tls_dir = os.path.join(work, "tls")
        tls = start_sim(sim, work, "tls", ["--tls", tls_dir], procs)
        env["QOR_SIM_TLS_PORT"] = str(tls["port"])
        env["QOR_SIM_TLS_CONTROL"] = str(tls["control_port"])
        env["QOR_SIM_TLS_DIR"] = tls_dir

        qor_password = secrets.token_hex(16)
        qor = start_sim(sim, work, "qor", ["--auth", "qor", "--username", "qor_php",
                                           "--password", qor_password], procs)
        env["QOR_SIM_QOR_PORT"] = str(qor["port"])
        env["QOR_SIM_QOR_USERNAME"] = "qor_php"
        env["QOR_SIM_QOR_PASSWORD"] = qor_password

        echo = start_sim(sim, work, "echo", ["--echo"], procs)
        env["QOR_SIM_ECHO_PORT"] = str(echo["port"])
        env["QOR_SIM_ECHO_CONTROL"] = str(echo["control_port"])

        realm = start_realm(work, procs)
        env.update(realm)
        krb = start_sim(sim, work, "krb", ["--auth", "qor", "--gssapi-keytab",
                                           os.path.join(realm["QOR_TEST_REALM_DIR"],
                                                        "service.keytab")], procs, env)
        env["QOR_SIM_KRB_PORT"] = str(krb["port"])

        other_dir, mismatch_port = start_mismatch_server(work, procs)
        env["QOR_TLS_OTHER_DIR"] = other_dir
        env["QOR_TLS_MISMATCH_PORT"] = str(mismatch_port)

        return subprocess.call(command, env=env)
    except Exception as e:  # a harness failure fails the test, with its reason
        print(f"sim_harness: {e}", file=sys.stderr)
        return 1
    finally:
        for proc in reversed(procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
        for proc in reversed(procs):
            try:
                proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
