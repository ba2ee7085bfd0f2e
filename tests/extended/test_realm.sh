#!/usr/bin/env bash
# Sets up a throw-away Kerberos realm for the GSSAPI tests and starts its KDC on a loopback port.
#   test_realm.sh start DIR   creates the realm under DIR (which must exist and be empty), starts
#                             krb5kdc and prints the environment the tests use, one NAME=VALUE a line
#   test_realm.sh stop DIR    stops that KDC
# Everything the realm needs (database, stash, configuration, key tables, credential cache, logs)
# stays under DIR; nothing outside it is read or written, so several realms can run at once.
set -euo pipefail

cmd=$1
dir=$2
realm=QOR.TEST

find_tool() {
  local name=$1
  for d in /usr/sbin /usr/bin /sbin /bin; do
    if [ -x "$d/$name" ]; then echo "$d/$name"; return 0; fi
  done
  echo "test_realm.sh: $name not found (install krb5-kdc, krb5-admin-server and krb5-user)" >&2
  exit 1
}

if [ "$cmd" = stop ]; then
  if [ -f "$dir/kdc.pid" ]; then
    kill "$(cat "$dir/kdc.pid")" 2>/dev/null || true
  fi
  exit 0
fi

kdb5_util=$(find_tool kdb5_util)
kadmin=$(find_tool kadmin.local)
krb5kdc=$(find_tool krb5kdc)
kinit=$(find_tool kinit)

# A port free for both UDP and TCP, as the kernel hands them out. Another process may still take
# it before the KDC binds it; then the KDC dies and the realm is started again on another one.
free_port() {
  /usr/bin/python3 -c '
import socket
while True:
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    u.bind(("127.0.0.1", 0))
    port = u.getsockname()[1]
    t = socket.socket()
    try:
        t.bind(("127.0.0.1", port))
    except OSError:
        continue
    print(port)
    break
'
}

write_config() {
  local port=$1
  cat > "$dir/krb5.conf" <<CONF
[libdefaults]
  default_realm = $realm
  dns_lookup_kdc = false
  dns_lookup_realm = false
  rdns = false
  dns_canonicalize_hostname = false
  udp_preference_limit = 1
  default_ccache_name = FILE:$dir/ccache
[realms]
  $realm = {
    kdc = 127.0.0.1:$port
  }
[domain_realm]
  127.0.0.1 = $realm
  127.0.0.2 = $realm
  127.0.0.3 = $realm
CONF

  cat > "$dir/kdc.conf" <<CONF
[kdcdefaults]
  kdc_listen = 127.0.0.1:$port
  kdc_tcp_listen = 127.0.0.1:$port
[realms]
  $realm = {
    database_name = $dir/principal
    key_stash_file = $dir/stash
    acl_file = $dir/kadm5.acl
    kdc_listen = 127.0.0.1:$port
    kdc_tcp_listen = 127.0.0.1:$port
    max_life = 1h
    supported_enctypes = aes256-cts-hmac-sha1-96:normal
  }
[logging]
  kdc = FILE:$dir/kdc.log
CONF
  : > "$dir/kadm5.acl"
}

write_config "$(free_port)"

export KRB5_CONFIG=$dir/krb5.conf KRB5_KDC_PROFILE=$dir/kdc.conf KRB5CCNAME=FILE:$dir/ccache

# The database master password only guards this throw-away realm; a random one keeps no
# well-known secret in the tree.
master=$(head -c 18 /dev/urandom | base64)
"$kdb5_util" create -s -r "$realm" -P "$master" > "$dir/setup.log" 2>&1
{
  "$kadmin" -r "$realm" -q "addprinc -randkey alice"
  "$kadmin" -r "$realm" -q "addprinc -randkey bob"
  for n in 1 2 3; do
    "$kadmin" -r "$realm" -q "addprinc -randkey qor/127.0.0.$n"
  done
  "$kadmin" -r "$realm" -q "ktadd -k $dir/client.keytab alice bob"
  # ktadd gives the principals new keys each time: stale.keytab keeps keys the KDC no longer
  # issues tickets under, so a node that uses it cannot accept the client's tickets.
  "$kadmin" -r "$realm" -q "ktadd -k $dir/stale.keytab qor/127.0.0.1 qor/127.0.0.2 qor/127.0.0.3"
  "$kadmin" -r "$realm" -q "ktadd -k $dir/service.keytab qor/127.0.0.1 qor/127.0.0.2 qor/127.0.0.3"
} >> "$dir/setup.log" 2>&1

# Starts the KDC and waits until it hands out a ticket (the client's lands in the realm's cache).
start_kdc() {
  "$krb5kdc" -n -P "$dir/kdc.pid" >> "$dir/kdc.log" 2>&1 &
  local kdc=$!
  echo "$kdc" > "$dir/kdc.pid"
  for _ in $(seq 1 200); do
    if "$kinit" -k -t "$dir/client.keytab" alice@"$realm" >> "$dir/setup.log" 2>&1; then
      return 0
    fi
    if ! kill -0 "$kdc" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
  done
  kill "$kdc" 2>/dev/null || true
  return 1
}

for attempt in 1 2 3 4 5; do
  if start_kdc; then
    echo "KRB5_CONFIG=$dir/krb5.conf"
    echo "KRB5CCNAME=FILE:$dir/ccache"
    echo "KRB5_KTNAME=FILE:$dir/service.keytab"
    echo "KRB5_CLIENT_KTNAME=FILE:$dir/client.keytab"
    echo "QOR_TEST_REALM=$realm"
    echo "QOR_TEST_REALM_DIR=$dir"
    exit 0
  fi
  echo "test_realm.sh: the KDC did not start (attempt $attempt), trying another port" >> "$dir/kdc.log"
  write_config "$(free_port)"
done
echo "test_realm.sh: the KDC did not start:" >&2
tail -n 20 "$dir/kdc.log" >&2
exit 1
