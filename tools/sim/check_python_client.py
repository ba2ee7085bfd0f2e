#!/usr/bin/python3
"""Drives a 3-node qor-sim with Debian's python3-cassandra driver as a black-box client.

Usage: check_python_client.py PATH/TO/qor-sim [PROTOCOL_VERSION [plain|password|tls]]

"password" starts the nodes with PasswordAuthenticator and connects with PlainTextAuthProvider
(a wrong password must be refused); "tls" starts them with TLS and a required client certificate
(its key AES-encrypted) and connects with an ssl_context that verifies the nodes against the
test CA the simulator wrote.

Starts the simulator on a free port, then checks that the client discovers all three nodes,
loads the schema metadata without errors, round-trips a column of every CQL type through
simple and prepared statements, pages through 12,000 rows 5000 at a time and runs a batch.
Prints "N passed, 0 failed" and exits 0 on success; any failure exits non-zero.
"""
import datetime
import decimal
import ipaddress
import json
import logging
import os
import ssl
import subprocess
import sys
import tempfile
import time
import uuid

from cassandra import AuthenticationFailed, ConsistencyLevel
from cassandra.auth import PlainTextAuthProvider
from cassandra.cluster import Cluster, ExecutionProfile, EXEC_PROFILE_DEFAULT, NoHostAvailable
from cassandra.policies import RoundRobinPolicy
from cassandra.query import BatchStatement, BatchType, SimpleStatement
from cassandra.util import Date, Duration, Time

# Any ERROR logged by the driver (schema parsing, control connection) fails the check.
class FailOnError(logging.Handler):
    def __init__(self):
        super().__init__(logging.ERROR)
        self.records = []

    def emit(self, record):
        self.records.append(self.format(record))


checks = []


def check(name, cond, detail=""):
    checks.append((name, bool(cond)))
    print(("ok   " if cond else "FAIL ") + name + (("  " + detail) if detail and not cond else ""))


USER, PASSWORD, KEY_PASSWORD = "py-user", "py-secret", "py-key-pass"
OLD_RELEASE = "2.2.19"


def start_sim(binary, mode, tmp, protocol):
    ready = os.path.join(tmp, "ready.json")
    args = [binary, "--nodes", "3", "--port", "0", "--ready-file", ready]
    if protocol <= 2:
        # A 3.x node refuses v1 and v2, as the real one does; 2.2 speaks v1 to v4.
        args += ["--release-version", OLD_RELEASE]
    if mode == "password":
        args += ["--auth", "password", "--username", USER, "--password", PASSWORD]
    if mode == "tls":
        args += ["--tls", os.path.join(tmp, "tls"), "--tls-client-auth",
                 "--tls-key-password", KEY_PASSWORD]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    deadline = time.time() + 20
    while time.time() < deadline and not os.path.exists(ready):
        if proc.poll() is not None:
            raise RuntimeError("qor-sim exited: " + proc.stdout.read().decode())
        time.sleep(0.05)
    with open(ready) as f:
        info = json.load(f)
    return proc, info


def main():
    binary = sys.argv[1]
    protocol = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    mode = sys.argv[3] if len(sys.argv) > 3 else "plain"
    handler = FailOnError()
    logging.getLogger("cassandra").addHandler(handler)
    logging.getLogger("cassandra").setLevel(logging.WARNING)

    tmp = tempfile.mkdtemp(prefix="qor-sim-py-")
    proc, info = start_sim(binary, mode, tmp, protocol)
    try:
        options = {}
        if mode == "password":
            refused = False
            try:
                bad = Cluster(["127.0.0.1"], port=info["port"], protocol_version=protocol,
                              compression=False, connect_timeout=10,
                              auth_provider=PlainTextAuthProvider(USER, "wrong"))
                bad.connect()
                bad.shutdown()
            except NoHostAvailable as e:
                refused = any(isinstance(x, AuthenticationFailed) for x in e.errors.values())
            check("a wrong password is refused", refused)
            handler.records.clear()  # the refusal above is logged as an error, as it should be
            options["auth_provider"] = PlainTextAuthProvider(USER, PASSWORD)
        if mode == "tls":
            tls = os.path.join(tmp, "tls")
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.check_hostname = False  # the chain is checked; names are the driver's tests
            context.verify_mode = ssl.CERT_REQUIRED
            context.load_verify_locations(os.path.join(tls, "ca.pem"))
            context.load_cert_chain(os.path.join(tls, "client.pem"),
                                    os.path.join(tls, "client-key.pem"), password=KEY_PASSWORD)
            options["ssl_context"] = context
        run(info["port"], handler, protocol, options)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    check("qor-sim stops cleanly on SIGTERM", proc.returncode == 0, "exit %s" % proc.returncode)
    failed = sum(1 for _, ok in checks if not ok)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    return 1 if failed else 0


def run(port, handler, protocol, options):
    profile = ExecutionProfile(load_balancing_policy=RoundRobinPolicy(),
                               consistency_level=ConsistencyLevel.ONE, request_timeout=20)
    cluster = Cluster(["127.0.0.1"], port=port, protocol_version=protocol, compression=False,
                      execution_profiles={EXEC_PROFILE_DEFAULT: profile}, connect_timeout=10,
                      **options)
    session = cluster.connect()
    try:
        hosts = sorted(h.address for h in cluster.metadata.all_hosts())
        check("discovers three nodes", hosts == ["127.0.0.1", "127.0.0.2", "127.0.0.3"], str(hosts))
        check("all nodes up", all(h.is_up for h in cluster.metadata.all_hosts()))
        # A 2.2 node has no system_schema keyspace: its schema comes from system.schema_*.
        check("schema metadata loaded",
              (protocol <= 2 or "system_schema" in cluster.metadata.keyspaces) and
              "local" in cluster.metadata.keyspaces["system"].tables)
        check("token map built", cluster.metadata.token_map is not None and
              len(cluster.metadata.token_map.ring) == 3)

        session.execute("CREATE KEYSPACE pycheck WITH replication = "
                        "{'class': 'SimpleStrategy', 'replication_factor': 1}")
        session.set_keyspace("pycheck")
        session.execute("CREATE TYPE address (street text, zip int)")
        session.execute("""
            CREATE TABLE everything (
              k int, c text,
              v_ascii ascii, v_bigint bigint, v_blob blob, v_boolean boolean, v_date date,
              v_decimal decimal, v_double double, v_duration duration, v_float float, v_inet inet,
              v_int int, v_smallint smallint, v_text text, v_time time, v_timestamp timestamp,
              v_timeuuid timeuuid, v_tinyint tinyint, v_uuid uuid, v_varchar varchar, v_varint varint,
              v_list list<int>, v_set set<text>, v_map map<text, int>,
              v_frozen frozen<list<frozen<set<int>>>>, v_tuple tuple<int, text>,
              v_udt frozen<address>, v_static text static,
              PRIMARY KEY (k, c)) WITH CLUSTERING ORDER BY (c DESC)""")
        session.execute("CREATE TABLE counts (k int PRIMARY KEY, n counter)")
        session.execute("CREATE INDEX ON everything (v_int)")
        cluster.refresh_schema_metadata()
        ks = cluster.metadata.keyspaces.get("pycheck")
        check("new keyspace in metadata", ks is not None)
        table = ks.tables.get("everything") if ks else None
        check("table metadata has every column", table is not None and len(table.columns) == 29,
              str(len(table.columns)) if table else "no table")
        check("partition and clustering keys",
              table is not None and [c.name for c in table.partition_key] == ["k"] and
              [c.name for c in table.clustering_key] == ["c"])
        check("user type in metadata", ks is not None and "address" in ks.user_types)
        check("index in metadata", table is not None and len(table.indexes) == 1)
        check("column types as CQL texts", table is not None and
              table.columns["v_frozen"].cql_type == "frozen<list<frozen<set<int>>>>" and
              table.columns["v_map"].cql_type == "map<text, int>",
              str(table.columns["v_frozen"].cql_type) if table else "")

        class Address(object):
            def __init__(self, street, zip):
                self.street = street
                self.zip = zip

        cluster.register_user_type("pycheck", "address", Address)

        values = {
            "v_ascii": "ascii text", "v_bigint": -9007199254740993, "v_blob": b"\x00\x01\xfe\xff",
            "v_boolean": True, "v_date": Date(datetime.date(2024, 2, 29)),
            "v_decimal": decimal.Decimal("-12345.678900"), "v_double": 3.141592653589793,
            "v_duration": Duration(1, 2, 3000000004), "v_float": 1.5,
            "v_inet": "192.168.1.20", "v_int": -42, "v_smallint": 32000,
            "v_text": "h\u00e9llo \u2603", "v_time": Time(datetime.time(13, 14, 15, 123456)),
            "v_timestamp": datetime.datetime(2023, 12, 31, 23, 59, 58, 123000),
            "v_timeuuid": uuid.UUID("d2177dd0-eaa2-11de-a572-001b779c76e3"), "v_tinyint": -7,
            "v_uuid": uuid.UUID("01234567-89ab-4def-8123-456789abcdef"), "v_varchar": "varchar",
            "v_varint": 123456789012345678901234567890, "v_list": [3, 1, 2],
            "v_set": {"b", "a"}, "v_map": {"one": 1, "two": 2},
            "v_frozen": [frozenset([1, 2]), frozenset([3])], "v_tuple": (7, "seven"),
            "v_udt": Address("Main St", 12345), "v_static": "static",
        }
        cols = list(values.keys())
        insert = "INSERT INTO everything (k, c, %s) VALUES (%%s, %%s, %s)" % (
            ", ".join(cols), ", ".join(["%s"] * len(cols)))
        session.execute(insert, [1, "simple"] + [values[c] for c in cols])
        prepared = session.prepare("INSERT INTO everything (k, c, %s) VALUES (?, ?, %s)" % (
            ", ".join(cols), ", ".join(["?"] * len(cols))))
        check("prepared bind metadata", len(prepared.column_metadata) == len(cols) + 2)
        check("prepared partition key indices", list(prepared.routing_key_indexes or []) == [0],
              str(prepared.routing_key_indexes))
        session.execute(prepared, [2, "prepared"] + [values[c] for c in cols])

        select = session.prepare("SELECT * FROM everything WHERE k = ? AND c = ?")
        for k, c in ((1, "simple"), (2, "prepared")):
            row = session.execute(select, [k, c]).one()
            check("row %s found" % c, row is not None)
            if row is None:
                continue
            bad = []
            for col in cols:
                got = getattr(row, col)
                want = values[col]
                if col == "v_inet":
                    ok = ipaddress.ip_address(got) == ipaddress.ip_address(want)
                elif col == "v_float":
                    ok = abs(got - want) < 1e-6
                elif col == "v_set":
                    ok = set(got) == want
                elif col == "v_map":
                    ok = dict(got) == want
                elif col == "v_frozen":
                    ok = [set(x) for x in got] == [set(x) for x in want]
                elif col == "v_list":
                    ok = list(got) == want
                elif col == "v_udt":
                    ok = got.street == want.street and got.zip == want.zip
                else:
                    ok = got == want
                if not ok:
                    bad.append("%s: %r != %r" % (col, got, want))
            check("round trip of every type (%s)" % c, not bad, "; ".join(bad))
        row = session.execute("SELECT v_int, v_text FROM everything WHERE k = 1 AND c = 'simple'").one()
        check("simple select of some columns", row is not None and row.v_int == -42 and row.v_text == values["v_text"])

        session.execute("INSERT INTO everything (k, c, v_int) VALUES (3, 'nulls', null)")
        row = session.execute("SELECT v_int, v_list FROM everything WHERE k = 3").one()
        check("nulls come back as None", row is not None and row.v_int is None and row.v_list is None)

        session.execute("UPDATE counts SET n = n + 5 WHERE k = 1")
        session.execute("UPDATE counts SET n = n - 2 WHERE k = 1")
        row = session.execute("SELECT n FROM counts WHERE k = 1").one()
        check("counter updates", row is not None and row.n == 3)

        session.execute("CREATE TABLE paged (p int, i int, v text, PRIMARY KEY (p, i))")
        ins = session.prepare("INSERT INTO paged (p, i, v) VALUES (?, ?, ?)")
        futures = [session.execute_async(ins, (i % 7, i, "v%d" % i)) for i in range(12000)]
        for f in futures:
            f.result()
        statement = SimpleStatement("SELECT p, i FROM paged", fetch_size=5000)
        result = session.execute(statement)
        pages = [len(result.current_rows)]
        seen = len(result.current_rows)
        while result.has_more_pages:
            result.fetch_next_page()
            pages.append(len(result.current_rows))
            seen += len(result.current_rows)
        check("pages through 12,000 rows 5000 at a time", seen == 12000 and pages == [5000, 5000, 2000], str(pages))
        count = session.execute("SELECT COUNT(*) FROM paged").one()
        check("count(*)", count is not None and count[0] == 12000)
        paged_prepared = session.prepare("SELECT i FROM paged WHERE p = ?")
        paged_prepared.fetch_size = 500
        total = sum(1 for _ in session.execute(paged_prepared, [3]))
        check("prepared paging within a partition", total == sum(1 for i in range(12000) if i % 7 == 3))

        batch = BatchStatement(batch_type=BatchType.LOGGED)
        batch.add(ins, (100, 1, "b1"))
        batch.add(SimpleStatement("INSERT INTO paged (p, i, v) VALUES (%s, %s, %s)"), (100, 2, "b2"))
        batch.add(ins, (100, 3, "b3"))
        session.execute(batch)
        rows = list(session.execute("SELECT v FROM paged WHERE p = 100"))
        check("batch applied", [r.v for r in rows] == ["b1", "b2", "b3"], str(rows))

        rows = list(session.execute("SELECT i FROM paged WHERE p = 100 AND i >= 2"))
        check("clustering range", [r.i for r in rows] == [2, 3])
        session.execute("DELETE FROM paged WHERE p = 100 AND i = 2")
        rows = list(session.execute("SELECT i FROM paged WHERE p = 100"))
        check("delete a row", [r.i for r in rows] == [1, 3])

        session.execute("DROP TABLE counts")
        cluster.refresh_schema_metadata()
        check("dropped table leaves the metadata", "counts" not in cluster.metadata.keyspaces["pycheck"].tables)
        session.execute("DROP KEYSPACE pycheck")
        check("driver logged no errors", not handler.records, " | ".join(handler.records[:3]))
    finally:
        cluster.shutdown()


if __name__ == "__main__":
    sys.exit(main())
