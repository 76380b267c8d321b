#!/usr/bin/env python3
"""A stand-in for the device API server and its push channel, for tests and for trying rooms on one machine.

It serves, on one loopback port:
  - the device API: JSON over HTTP under "api/v1/", and room thumbnails under "thumbnails/";
  - the push channel: the real-time GraphQL protocol over WebSocket (sub-protocol "graphql-ws") on any path that
    asks to upgrade, one channel "user_" + uid for each signed-in user;
  - "control/" for the test that runs it: the requests it saw, a mode to fail in (down, slow, garbage, a 200 with
    members of the wrong kinds or without them), expiring a sign-in, pushing, closing the push connections, and a
    long and lossy link (a UDP relay) in front of each room server started from then on.

Its state lives in an SQLite file, so that it outlives a restart when the test asks for one. It prints
"PORT <number>" once it listens.

    deviceapi.py --db state.sqlite [--port 0] [--room-server COMMAND]
"""

import argparse
import base64
import hashlib
import json
import ctypes
import os
import queue
import re
import secrets
import signal
import sqlite3
import struct
import shutil
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from relay import Relay


class HttpServer(ThreadingHTTPServer):
    """Binds as ThreadingHTTPServer does, without asking a name server for the name of its own address."""

    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


SCHEMA = """
CREATE TABLE IF NOT EXISTS users (
    uid INTEGER PRIMARY KEY AUTOINCREMENT, platform_id TEXT UNIQUE, name TEXT DEFAULT '', display_id TEXT UNIQUE,
    visible INTEGER DEFAULT 1, token TEXT, last_beat REAL DEFAULT 0, room_id TEXT DEFAULT '',
    always_online INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS nonces (nonce TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS friends (a INTEGER, b INTEGER, PRIMARY KEY (a, b));
CREATE TABLE IF NOT EXISTS requests (sender INTEGER, receiver INTEGER, ts INTEGER, PRIMARY KEY (sender, receiver));
CREATE TABLE IF NOT EXISTS remarks (owner INTEGER, fid INTEGER, remark TEXT, PRIMARY KEY (owner, fid));
CREATE TABLE IF NOT EXISTS reports (reporter INTEGER, fid INTEGER, reason TEXT);
CREATE TABLE IF NOT EXISTS rooms (
    room_id TEXT PRIMARY KEY, type TEXT, name TEXT, region TEXT, scence TEXT, maxn INTEGER, owner INTEGER,
    room_token TEXT, owner_token TEXT, server_token TEXT, pod_ip TEXT, create_time INTEGER, title TEXT DEFAULT '',
    thumbnail TEXT DEFAULT '', finished INTEGER DEFAULT 0, uids TEXT DEFAULT '[]');
CREATE TABLE IF NOT EXISTS invites (room_id TEXT, sender INTEGER, receiver INTEGER);
"""

ONLINE_SECONDS = 10


class OffWire(Exception):
    """A request that the headset never sends: the test that caused it has found a fault."""


# What each request carries, as the headset's JSON writer writes it: its keys in order and their kinds. None: no body.
TEXT, INT, INTS, TEXTS = "text", "int", "ints", "texts"
BODIES = {
    ("POST", "api/v1/user/login"): [("platform", TEXT), ("account_info", [("user_id", TEXT), ("nonce", TEXT)])],
    ("GET", "api/v1/user/profile"): None,
    ("POST", "api/v1/user/profile"): [("key", TEXT), ("value", TEXT)],
    ("POST", "api/v1/user/profile/batch"): [("fids", INTS)],
    ("POST", "api/v1/user/platform/friend"): [("platform", TEXT), ("platform_ids", TEXTS)],
    ("POST", "api/v1/user/heartbeat"): None,
    ("POST", "api/v1/user/remark"): [("remark", TEXT), ("fid", INT)],
    ("POST", "api/v1/user/report"): [("fid", INT), ("reason", TEXT)],
    ("GET", "api/v1/friend"): None,
    ("DELETE", "api/v1/friend"): [("fid", INT)],
    ("POST", "api/v1/friend/req"): [("friend_id", TEXT)],
    ("GET", "api/v1/friend/req"): None,
    ("DELETE", "api/v1/friend/req"): [("fid", INT), ("ts", INT)],
    ("POST", "api/v1/friend/approval"): [("fid", INT)],
    ("GET", "api/v1/room"): None,
    ("POST", "api/v1/room"): [("type", TEXT), ("name", TEXT), ("region", TEXT), ("scence", TEXT), ("maxn", INT)],
    ("DELETE", "api/v1/room"): [("room_id", TEXT)],
    ("POST", "api/v1/room/finish"): [("room_id", TEXT)],
    ("POST", "api/v1/room/invite"): [("room_id", TEXT), ("fid", INT)],
    ("POST", "api/v1/room/update"): [("room_id", TEXT), ("kvs", [("key", TEXT), ("value", TEXT)])],
}


def check_value(value, kind, where):
    if kind == TEXT:
        if not isinstance(value, str):
            raise OffWire("%s is no text" % where)
    elif kind == INT:
        if not isinstance(value, int) or isinstance(value, bool):
            raise OffWire("%s is no integer" % where)
    elif kind in (INTS, TEXTS):
        if not isinstance(value, list):
            raise OffWire("%s is no array" % where)
        for index, item in enumerate(value):
            check_value(item, INT if kind == INTS else TEXT, "%s[%d]" % (where, index))
    elif isinstance(value, list):  # an array of records
        for index, item in enumerate(value):
            check_record(item, kind, "%s[%d]" % (where, index))
    else:
        check_record(value, kind, where)


def check_record(value, schema, where):
    if not isinstance(value, dict):
        raise OffWire("%s is no object" % where)
    keys = [key for key, _ in schema]
    if list(value.keys()) != keys:
        raise OffWire("%s has the keys %s, not %s" % (where, list(value.keys()), keys))
    for key, kind in schema:
        check_value(value[key], kind, where + "." + key)


def check_request(method, path, headers, raw):
    """Refuses what the headset never sends: each route's method, its body in the indented form, its header."""
    if headers.get("Transfer-Encoding"):
        raise OffWire("a body in chunks")
    if path.startswith("thumbnails/") and method == "GET":
        schema = None
    elif path == "api/v1/room/sync" and method == "POST":
        schema = "room server"
    elif (method, path) in BODIES:
        schema = BODIES[(method, path)]
    else:
        raise OffWire("%s %s" % (method, path))
    if schema is None:
        if raw or headers.get("Content-Type"):
            raise OffWire("a body on %s %s" % (method, path))
        return
    if headers.get("Content-Type") != "application/json":
        raise OffWire("the Content-Type %r" % headers.get("Content-Type"))
    try:
        text = raw.decode("utf-8")
        body = json.loads(text)
    except ValueError:
        raise OffWire("a body that is no JSON")
    if schema == "room server":
        if not isinstance(body, dict):
            raise OffWire("a room's news that is no object")
        return
    if json.dumps(body, indent=2, ensure_ascii=False) != text:
        raise OffWire("a body not in the indented form: %r" % text[:80])
    check_record(body, schema, "the body")
    if path == "api/v1/room" and method == "POST":
        if body["type"] not in ("public", "private") or len(body["region"]) != 2 or body["maxn"] != 5:
            raise OffWire("a room of type %r, region %r, for %r" % (body["type"], body["region"], body["maxn"]))
    if path == "api/v1/user/login" and body["platform"] != "oculus":
        raise OffWire("the platform %r" % body["platform"])


class State:
    """The database, and what the test may change: the requests seen, the failure mode, the push connections."""

    def __init__(self, path, room_server):
        self.lock = threading.RLock()
        # The room servers' data folders live beside the database, so that whoever removes the one removes them all.
        self.folder = os.path.dirname(os.path.abspath(path))
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        # A stand-in for tests: its state outlives a restart of its own, not a crash of the machine.
        self.db.execute("PRAGMA synchronous = OFF")
        self.db.executescript(SCHEMA)
        self.seen = []
        self.refused = []  # what the headset would never send, each with its reason
        self.mode = "ok"
        self.keeps_folders = False
        self.room_server = room_server
        self.servers = []  # (room id, process, data folder) of each room server started
        self.servers_keeper = None
        self.room_link = None  # {"delay_ms", "loss"}: the link that the members of a new room reach it through
        self.relays = []
        self.channels = {}  # channel name -> list of (socket writer, subscription id)
        self.closers = []  # of each open push connection, what closes it

    def query(self, sql, *args):
        with self.lock:
            return self.db.execute(sql, args).fetchall()

    def one(self, sql, *args):
        rows = self.query(sql, *args)
        return rows[0] if rows else None

    def push(self, uid, kind, payload):
        channel = "user_%d" % uid
        inner = json.dumps({"type": kind, "payload": payload})
        with self.lock:
            listeners = list(self.channels.get(channel, []))
        for send, sub_id in listeners:
            message = {"type": "data", "id": sub_id,
                       "payload": {"data": {"subscribe": {"name": channel, "data": inner}}}}
            try:
                send(json.dumps(message))
            except OSError:
                pass


def profile_of(state, uid, viewer=None):
    row = state.one("SELECT uid, name, platform_id, visible, last_beat, room_id, display_id, always_online FROM users "
                    "WHERE uid = ?", uid)
    if not row:
        return None
    remark = None
    if viewer is not None:
        found = state.one("SELECT remark FROM remarks WHERE owner = ? AND fid = ?", viewer, uid)
        remark = found[0] if found else None
    online = bool(row[7]) or time.time() - row[4] < ONLINE_SECONDS
    return {"uid": str(row[0]), "name": row[1], "platform": "oculus", "platform_id": row[2],
            "online": online, "visible": bool(row[3]), "room_id": row[5], "remark": remark, "display_id": row[6]}


def room_of(row):
    keys = ["room_id", "type", "name", "region", "scence", "maxn", "owner", "room_token", "owner_token",
            "server_token", "pod_ip", "create_time", "title", "thumbnail", "finished", "uids"]
    room = dict(zip(keys, row))
    return {"type": room["type"], "name": room["name"], "scence": room["scence"], "pod_ip": room["pod_ip"],
            "thumbnail": room["thumbnail"], "maxn": room["maxn"], "uids": json.loads(room["uids"]),
            "room_id": room["room_id"], "room_token": room["room_token"], "create_time": room["create_time"],
            "title": room["title"]}


def mistyped(value):
    """The same members, each of a kind that none of them has: records for lists, lists for texts and numbers."""
    if isinstance(value, dict):
        return {key: mistyped(member) for key, member in value.items()}
    if isinstance(value, list):
        return {str(index): mistyped(member) for index, member in enumerate(value)}
    return [value]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state = None

    def log_message(self, *args):
        pass

    def log_error(self, format, *args):
        # A request that could not be read at all: what came on the wire goes to the test, which shows it on failure.
        line = getattr(self, "raw_requestline", b"")[:200]
        sys.stderr.write("refused unreadable request %r: %s\n" % (line, format % args))

    # Plumbing.

    def reply(self, status, body=None, raw=None, kind="application/json"):
        data = raw if raw is not None else (b"" if body is None else json.dumps(body).encode())
        if not self.path.startswith("/control/"):
            mode = self.state.mode
            if mode == "garbage":
                status, data = 200, b"<html>not json{"
            elif mode in ("wrong-types", "missing") and status == 200 and raw is None and isinstance(body, dict):
                # A 200 whose members are of the wrong kinds, or that lacks them.
                status, data = 200, json.dumps(mistyped(body) if mode == "wrong-types" else {}).encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def user(self):
        token = self.headers.get("Authorization")
        if not token:
            return None
        row = self.state.one("SELECT uid FROM users WHERE token = ?", token)
        return row[0] if row else None

    def handle_any(self, method):
        parsed = urllib.parse.urlsplit(self.path)
        raw = self.body()
        try:
            body = json.loads(raw) if raw else None
        except ValueError:
            body = None
        if parsed.path.startswith("/control/"):
            return self.control(method, parsed.path[len("/control/"):], body)
        if self.headers.get("Upgrade", "").lower() == "websocket":
            return self.websocket(parsed)
        try:
            check_request(method, parsed.path.lstrip("/"), self.headers, raw)
        except OffWire as refusal:
            with self.state.lock:
                self.state.refused.append({"method": method, "path": parsed.path, "reason": str(refusal),
                                           "body": raw.decode(errors="replace")})
            return self.reply(400, {"code": "off_the_wire", "error": str(refusal)})
        with self.state.lock:
            self.state.seen.append({"method": method, "path": parsed.path, "query": parsed.query,
                                    "authorization": self.headers.get("Authorization"),
                                    "content_type": self.headers.get("Content-Type"),
                                    "body": raw.decode(errors="replace")})
        mode = self.state.mode
        if mode == "down":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if mode == "slow":
            time.sleep(10)
        try:
            self.route(method, parsed.path.lstrip("/"), urllib.parse.parse_qs(parsed.query), body)
        except (KeyError, TypeError, ValueError) as error:
            self.reply(400, {"code": "bad_request", "error": str(error)})

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_DELETE(self):
        self.handle_any("DELETE")

    def do_PUT(self):
        self.handle_any("PUT")

    # The test's side.

    def control(self, method, what, body):
        state = self.state
        if what == "requests":
            with state.lock:
                return self.reply(200, state.seen)
        if what == "refused":
            with state.lock:
                return self.reply(200, state.refused)
        if what == "keep-folders":
            # For a test that reads what a room server wrote once it has ended; the test then removes them.
            state.keeps_folders = bool(body["keep"])
            return self.reply(200, {"keep": state.keeps_folders})
        if what == "room-link":
            # The members of each room made from now on reach its server through a relay that delays and loses.
            state.room_link = body if body and body.get("delay_ms") is not None else None
            return self.reply(200, {"room_link": state.room_link})
        if what == "mode":
            state.mode = body["mode"]
            return self.reply(200, {"mode": state.mode})
        if what == "expire":
            state.query("UPDATE users SET token = NULL WHERE uid = ?", body["uid"])
            return self.reply(200, {})
        if what == "users":
            rows = state.query("SELECT uid, platform_id, name, display_id FROM users")
            return self.reply(200, [dict(zip(["uid", "platform_id", "name", "display_id"], r)) for r in rows])
        if what == "user":
            # Users who have not signed in, for lists of any size: one, or a list of them.
            uids = []
            with state.lock:
                state.db.execute("BEGIN")
                for user in body if isinstance(body, list) else [body]:
                    cur = state.db.execute("INSERT INTO users (platform_id, name, always_online) VALUES (?, ?, ?)",
                                           (user["platform_id"], user["name"], 1 if user.get("online") else 0))
                    uid = cur.lastrowid
                    state.db.execute("UPDATE users SET display_id = ? WHERE uid = ?", ("D%05d" % uid, uid))
                    uids.append(uid)
                state.db.execute("COMMIT")
            return self.reply(200, {"uid": uids[0], "uids": uids} if uids else {"uids": []})
        if what == "friend":
            with state.lock:
                state.db.execute("BEGIN")
                for b in body["bs"] if "bs" in body else [body["b"]]:
                    state.db.execute("INSERT OR IGNORE INTO friends VALUES (?, ?)", (body["a"], b))
                    state.db.execute("INSERT OR IGNORE INTO friends VALUES (?, ?)", (b, body["a"]))
                state.db.execute("COMMIT")
            return self.reply(200, {})
        if what == "friend-requests":
            # Requests to one user from many, as if each had sent one: {"receiver": uid, "senders": [uid, ...]}.
            ts = int(time.time() * 1000)
            with state.lock:
                state.db.execute("BEGIN")
                for order, sender in enumerate(body["senders"]):
                    state.db.execute("INSERT OR REPLACE INTO requests VALUES (?, ?, ?)",
                                     (sender, body["receiver"], ts + order))
                state.db.execute("COMMIT")
            return self.reply(200, {})
        if what == "room":
            row = dict(body)
            state.query("INSERT INTO rooms (room_id, type, name, scence, maxn, owner, room_token, server_token, pod_ip, "
                        "create_time, title, uids, thumbnail, finished) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 1)",
                        row["room_id"], row.get("type", "public"), row["name"],
                        row.get("scence", "CinemaSceneModel_3Cam"), row.get("maxn", 5),
                        row.get("room_token", secrets.token_hex(8)), row.get("server_token"),
                        row.get("pod_ip", "127.0.0.1:1"), row.get("create_time", int(time.time() * 1000)),
                        row.get("title", ""), json.dumps(row.get("uids", [])), row.get("thumbnail", ""))
            return self.reply(200, {})
        if what == "push":
            state.push(body["uid"], body["type"], body["payload"])
            return self.reply(200, {})
        if what == "servers":
            with state.lock:
                servers = [{"room_id": room, "pid": process.pid, "returncode": process.poll(), "folder": folder}
                           for room, process, folder in state.servers]
            for server in servers:
                keys = ["pod_ip", "room_token", "owner_token", "server_token"]
                row = state.one(f"SELECT {', '.join(keys)} FROM rooms WHERE room_id = ?", server["room_id"])
                server.update(zip(keys, row or [None] * len(keys)))
            return self.reply(200, servers)
        if what == "close-push":
            # The server ends every push connection with a close frame, as it may at any time.
            with state.lock:
                closers = list(state.closers)
            for close in closers:
                close()
            # Each connection ends when the headset has answered the close, as the protocol has it.
            return self.reply(200, {"closed": len(closers)})
        if what == "subscribers":
            with state.lock:
                return self.reply(200, {name: len(v) for name, v in state.channels.items()})
        return self.reply(404, {})

    # The device API.

    def route(self, method, path, query, body):
        state = self.state
        if path == "api/v1/user/login" and method == "POST":
            return self.login(body)
        if path.startswith("thumbnails/") and method == "GET":
            room_id = urllib.parse.unquote(path[len("thumbnails/"):-len(".jpg")])
            row = state.one("SELECT thumbnail FROM rooms WHERE room_id = ?", room_id)
            if not row or not row[0]:
                return self.reply(404, {})
            return self.reply(200, raw=base64.b64decode(row[0]), kind="image/png")
        if path == "api/v1/room/sync" and method == "POST":
            row = state.one("SELECT room_id FROM rooms WHERE server_token = ?", self.headers.get("Authorization"))
            if not row:
                return self.reply(401, {"code": "unauthorized", "error": "unknown server"})
            state.query("UPDATE rooms SET uids = ?, title = ? WHERE room_id = ?", json.dumps(body.get("uids", [])),
                        body.get("title", ""), row[0])
            return self.reply(200, {})
        uid = self.user()
        if uid is None:
            return self.reply(404 if path == "api/v1/user/heartbeat" else 401,
                              {"code": "unauthorized", "error": "sign in first"})
        handler = ROUTES.get((method, path))
        if not handler:
            return self.reply(404, {"code": "not_found", "error": path})
        handler(self, uid, query, body)

    def login(self, body):
        if body.get("platform") != "oculus":
            return self.reply(400, {"code": "bad_platform", "error": "unknown platform"})
        info = body["account_info"]
        platform_id, nonce = str(info["user_id"]), info["nonce"]
        if not platform_id.isdigit() or not nonce:
            return self.reply(400, {"code": "bad_account", "error": "no user proof"})
        state = self.state
        with state.lock:
            if state.one("SELECT 1 FROM nonces WHERE nonce = ?", nonce):
                return self.reply(403, {"code": "used_nonce", "error": "the proof was used already"})
            state.db.execute("INSERT INTO nonces VALUES (?)", (nonce,))
            row = state.one("SELECT uid FROM users WHERE platform_id = ?", platform_id)
            create = row is None
            if create:
                cur = state.db.execute("INSERT INTO users (platform_id) VALUES (?)", (platform_id,))
                uid = cur.lastrowid
                state.db.execute("UPDATE users SET display_id = ? WHERE uid = ?", ("%06d" % (100000 + uid), uid))
            else:
                uid = row[0]
            token = secrets.token_hex(16)
            state.db.execute("UPDATE users SET token = ?, last_beat = ? WHERE uid = ?", (token, time.time(), uid))
        self.reply(200, {"token": token, "create": create})

    def own_profile(self, uid, query, body):
        if "uid" in query or "display_id" in query:
            if "uid" in query:
                other = self.state.one("SELECT uid FROM users WHERE uid = ?", query["uid"][0])
            else:
                other = self.state.one("SELECT uid FROM users WHERE display_id = ?", query["display_id"][0])
            if not other:
                return self.reply(404, {"code": "not_found", "error": "no such player"})
            return self.reply(200, profile_of(self.state, other[0], uid))
        profile = profile_of(self.state, uid)
        profile["uid"] = int(profile["uid"])
        profile["platform_Id"] = profile.pop("platform_id")
        profile.pop("remark")
        self.reply(200, profile)

    def set_profile(self, uid, query, body):
        key, value = body["key"], body["value"]
        if key == "name":
            self.state.query("UPDATE users SET name = ? WHERE uid = ?", str(value), uid)
        elif key == "visible":
            self.state.query("UPDATE users SET visible = ? WHERE uid = ?", 1 if value == "1" else 0, uid)
        else:
            return self.reply(400, {"code": "bad_key", "error": key})
        self.reply(200, {})

    def batch(self, uid, query, body):
        profiles = []
        for fid in body["fids"]:
            profile = profile_of(self.state, int(fid), uid)
            if profile:
                profiles.append({"profile": profile, "remark": profile["remark"] or ""})
        self.reply(200, {"profiles": profiles})

    def platform_friends(self, uid, query, body):
        ids = [str(i) for i in body["platform_ids"]]
        marks = ",".join("?" * len(ids))
        rows = self.state.query("SELECT uid FROM users WHERE platform_id IN (%s)" % marks, *ids) if ids else []
        self.reply(200, {"uids": [r[0] for r in rows]})

    def heartbeat(self, uid, query, body):
        self.state.query("UPDATE users SET last_beat = ? WHERE uid = ?", time.time(), uid)
        self.reply(200, {})

    def friends(self, uid, query, body):
        rows = self.state.query("SELECT b FROM friends WHERE a = ? ORDER BY b", uid)
        self.reply(200, {"friends": [r[0] for r in rows]})

    def remove_friend(self, uid, query, body):
        fid = int(body["fid"])
        self.state.query("DELETE FROM friends WHERE (a = ? AND b = ?) OR (a = ? AND b = ?)", uid, fid, fid, uid)
        self.reply(200, {})

    def send_request(self, uid, query, body):
        row = self.state.one("SELECT uid FROM users WHERE display_id = ?", str(body["friend_id"]))
        if not row or row[0] == uid:
            return self.reply(404, {"code": "not_found", "error": "no such player"})
        ts = int(time.time() * 1000)
        self.state.query("INSERT OR REPLACE INTO requests VALUES (?, ?, ?)", uid, row[0], ts)
        self.state.push(row[0], "add_friend_request", {"user_id": uid})
        self.reply(200, {})

    def list_requests(self, uid, query, body):
        # One query for the whole list, which may hold many thousands.
        rows = self.state.query(
            "SELECT u.uid, u.name, u.platform_id, u.visible, u.last_beat, u.room_id, u.display_id, u.always_online, "
            "m.remark, r.ts FROM requests r JOIN users u ON u.uid = r.sender "
            "LEFT JOIN remarks m ON m.owner = r.receiver AND m.fid = r.sender WHERE r.receiver = ? ORDER BY r.ts", uid)
        now = time.time()
        reqs = [{"uid": str(row[0]), "name": row[1], "platform": "oculus", "platform_id": row[2],
                 "online": bool(row[7]) or now - row[4] < ONLINE_SECONDS, "visible": bool(row[3]), "room_id": row[5],
                 "remark": row[8], "display_id": row[6], "ts": str(row[9])} for row in rows]
        self.reply(200, {"reqs": reqs})

    def deny_request(self, uid, query, body):
        self.state.query("DELETE FROM requests WHERE sender = ? AND receiver = ?", int(body["fid"]), uid)
        self.reply(200, {})

    def accept(self, uid, query, body):
        fid = int(body["fid"])
        if not self.state.one("SELECT 1 FROM requests WHERE sender = ? AND receiver = ?", fid, uid):
            return self.reply(404, {"code": "not_found", "error": "no such request"})
        self.state.query("DELETE FROM requests WHERE (sender = ? AND receiver = ?) OR (sender = ? AND receiver = ?)",
                         fid, uid, uid, fid)
        self.state.query("INSERT OR IGNORE INTO friends VALUES (?, ?)", uid, fid)
        self.state.query("INSERT OR IGNORE INTO friends VALUES (?, ?)", fid, uid)
        self.reply(200, {})

    def remark(self, uid, query, body):
        self.state.query("INSERT OR REPLACE INTO remarks VALUES (?, ?, ?)", uid, int(body["fid"]), body["remark"])
        self.reply(200, {})

    def report(self, uid, query, body):
        self.state.query("INSERT INTO reports VALUES (?, ?, ?)", uid, int(body["fid"]), body["reason"])
        self.reply(200, {})

    def rooms(self, uid, query, body):
        rows = self.state.query("SELECT * FROM rooms WHERE type = 'public' ORDER BY create_time")
        self.reply(200, {"room_list": [room_of(r) for r in rows]})

    def create_room(self, uid, query, body):
        state = self.state
        room_id = secrets.token_hex(6)
        tokens = {k: secrets.token_hex(16) for k in ("room_token", "owner_token", "server_token")}
        server_ip = pod_ip = "127.0.0.1:%d" % free_udp_port()
        if state.room_link:
            relay = Relay(("127.0.0.1", int(server_ip.split(":")[1])), float(state.room_link["delay_ms"]),
                          float(state.room_link.get("loss", 0)))
            with state.lock:
                state.relays.append(relay)
            pod_ip = "127.0.0.1:%d" % relay.port
        state.query("INSERT INTO rooms (room_id, type, name, region, scence, maxn, owner, room_token, owner_token, "
                    "server_token, pod_ip, create_time, uids) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    room_id, body["type"], body["name"], body["region"], body["scence"], int(body["maxn"]), uid,
                    tokens["room_token"], tokens["owner_token"], tokens["server_token"], pod_ip,
                    int(time.time() * 1000), json.dumps([uid]))
        if state.room_server:
            # Each room server is a process of its own, with a data folder whose settings point back here.
            folder = tempfile.mkdtemp(prefix="room-server-", dir=state.folder)
            with open(os.path.join(folder, "settings.json"), "w") as settings:
                json.dump({"DeviceApiBaseUrl": "http://127.0.0.1:%d/" % self.server.server_address[1]}, settings)
            command = state.room_server.split() + ["--room-server", server_ip, "--data", folder, "--storage", folder]
            process = state.servers_keeper.start(command, dict(os.environ, **tokens))
            with state.lock:
                state.servers.append((room_id, process, folder))
        self.reply(200, {"room_token": tokens["room_token"], "owner_token": tokens["owner_token"],
                         "room_id": room_id, "pod_ip": pod_ip})

    def delete_room(self, uid, query, body):
        self.state.query("DELETE FROM rooms WHERE room_id = ? AND owner = ?", body["room_id"], uid)
        self.reply(200, {})

    def finish_room(self, uid, query, body):
        self.state.query("UPDATE rooms SET finished = 1 WHERE room_id = ? AND owner = ?", body["room_id"], uid)
        self.reply(200, {})

    def invite(self, uid, query, body):
        row = self.state.one("SELECT room_id, room_token, name, pod_ip FROM rooms WHERE room_id = ?", body["room_id"])
        fid = int(body["fid"])
        if not row or not self.state.one("SELECT 1 FROM friends WHERE a = ? AND b = ?", uid, fid):
            return self.reply(404, {"code": "not_found", "error": "no such room or friend"})
        self.state.query("INSERT INTO invites VALUES (?, ?, ?)", row[0], uid, fid)
        self.state.push(fid, "join_room_invite", {"user_id": uid, "room_id": row[0], "room_token": row[1],
                                                  "room_name": row[2], "pod_ip": row[3]})
        self.reply(200, {})

    def update_room(self, uid, query, body):
        for kv in body["kvs"]:
            if kv["key"] == "thumbnail":
                self.state.query("UPDATE rooms SET thumbnail = ? WHERE room_id = ? AND owner = ?", kv["value"],
                                 body["room_id"], uid)
        self.reply(200, {})

    # The push channel.

    def refuse_push(self, reason):
        with self.state.lock:
            self.state.refused.append({"method": "PUSH", "path": self.path, "reason": reason})

    def websocket(self, parsed):
        # The header is Base64 as it stands, whose "+" is no space.
        params = urllib.parse.parse_qs(parsed.query.replace("+", "%2B"))
        try:
            header_text = base64.b64decode(params["header"][0]).decode("utf-8")
            header = json.loads(header_text)
            uid = self.state.one("SELECT uid FROM users WHERE token = ?", header["Authorization"])[0]
        except (KeyError, ValueError, TypeError, IndexError):
            return self.reply(401, {"code": "unauthorized", "error": "bad header"})
        try:
            check_push_address(self.headers, header_text, header, params, self.server.server_address)
        except OffWire as refusal:
            self.refuse_push(str(refusal))
            return self.reply(400, {"code": "off_the_wire", "error": str(refusal)})
        if "graphql-ws" not in self.headers.get("Sec-WebSocket-Protocol", ""):
            return self.reply(400, {"code": "bad_protocol", "error": "graphql-ws expected"})
        accept = base64.b64encode(hashlib.sha1(
            (self.headers["Sec-WebSocket-Key"] + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        self.send_response(101)
        self.send_header("Upgrade", "websocket")
        self.send_header("Connection", "Upgrade")
        self.send_header("Sec-WebSocket-Accept", accept)
        self.send_header("Sec-WebSocket-Protocol", "graphql-ws")
        self.end_headers()
        self.wfile.flush()
        write_lock = threading.Lock()

        def send(text):
            data = text.encode()
            head = bytes([0x81])
            if len(data) < 126:
                head += bytes([len(data)])
            elif len(data) < 65536:
                head += bytes([126]) + struct.pack(">H", len(data))
            else:
                head += bytes([127]) + struct.pack(">Q", len(data))
            with write_lock:
                self.wfile.write(head + data)
                self.wfile.flush()

        def close():
            try:
                with write_lock:
                    self.wfile.write(bytes([0x88, 0x02]) + struct.pack(">H", 1000))
                    self.wfile.flush()
            except OSError:
                pass

        with self.state.lock:
            self.state.closers.append(close)
        subscribed = None
        try:
            while True:
                opcode, payload = read_frame(self.rfile)
                if opcode is None or opcode == 8:
                    break
                if opcode != 1:
                    continue
                message = json.loads(payload)
                try:
                    check_start(payload.decode("utf-8"), message, header)
                except OffWire as refusal:
                    self.refuse_push(str(refusal))
                    send(json.dumps({"type": "error", "id": message.get("id") if isinstance(message, dict) else None,
                                     "payload": {"errors": [{"message": str(refusal)}]}}))
                    continue
                if message.get("type") == "start":
                    auth = message["payload"]["extensions"]["authorization"]["Authorization"]
                    variables = json.loads(message["payload"]["data"])["variables"]
                    if auth != header["Authorization"] or variables["name"] != "user_%d" % uid:
                        send(json.dumps({"type": "error", "id": message["id"]}))
                        continue
                    subscribed = (variables["name"], (send, message["id"]))
                    with self.state.lock:
                        self.state.channels.setdefault(variables["name"], []).append(subscribed[1])
                    send(json.dumps({"type": "start_ack", "id": message["id"]}))
                    send(json.dumps({"type": "ka"}))
        except (OSError, ValueError, KeyError):
            pass
        finally:
            with self.state.lock:
                self.state.closers.remove(close)
            if subscribed:
                with self.state.lock:
                    self.state.channels[subscribed[0]].remove(subscribed[1])
            self.close_connection = True


SUBSCRIPTION = "subscription($name: String!) { subscribe(name: $name) { name data } }"
GUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")


def check_push_address(headers, header_text, header, params, address):
    """The connection as the headset opens it: its header object compact, host first, and an empty payload."""
    if headers.get("Host") != "%s:%d" % address[:2]:
        raise OffWire("the Host %r" % headers.get("Host"))
    if list(header.keys()) != ["host", "Authorization"] or json.dumps(header, separators=(",", ":")) != header_text:
        raise OffWire("the header %r" % header_text)
    if not isinstance(header["host"], str) or not header["host"] or header["host"].startswith("https://"):
        raise OffWire("the host %r" % header["host"])
    if params.get("payload") != [base64.b64encode(b"{}").decode()]:
        raise OffWire("the payload %r" % params.get("payload"))


def check_start(text, message, header):
    """The one message that the headset sends: the start of its subscription, with no initialisation before it."""
    if not isinstance(message, dict) or message.get("type") != "start":
        raise OffWire("a message that is no start: %r" % text[:80])
    if json.dumps(message, separators=(",", ":"), ensure_ascii=False) != text:
        raise OffWire("a start not in the compact form")
    if list(message.keys()) != ["id", "payload", "type"] or not GUID.match(str(message["id"])):
        raise OffWire("a start with the keys %s and the id %r" % (list(message.keys()), message.get("id")))
    payload = message["payload"]
    if not isinstance(payload, dict) or list(payload.keys()) != ["data", "extensions"]:
        raise OffWire("a start whose payload is %r" % payload)
    extensions = payload["extensions"]
    if not isinstance(extensions, dict) or list(extensions.keys()) != ["authorization"] or \
            extensions["authorization"] != header or list(extensions["authorization"].keys()) != list(header.keys()):
        raise OffWire("a start whose authorization is not the connection's header")
    data = payload["data"]
    if not isinstance(data, str) or not data.startswith("\n") or not data.endswith("\n"):
        raise OffWire("a request that is no text between line breaks")
    request = json.loads(data)
    if list(request.keys()) != ["query", "variables"] or request["query"] != SUBSCRIPTION or \
            not isinstance(request["variables"], dict) or list(request["variables"].keys()) != ["name"]:
        raise OffWire("the request %r" % data)
    if json.dumps(request, indent=2) != data.strip("\n"):
        raise OffWire("a request not in the indented form")


def read_frame(stream):
    head = stream.read(2)
    if len(head) < 2:
        return None, None
    opcode, length = head[0] & 0x0F, head[1] & 0x7F
    if length == 126:
        length = struct.unpack(">H", stream.read(2))[0]
    elif length == 127:
        length = struct.unpack(">Q", stream.read(8))[0]
    mask = stream.read(4) if head[1] & 0x80 else b"\0\0\0\0"
    data = bytearray(stream.read(length))
    for i in range(len(data)):
        data[i] ^= mask[i % 4]
    return opcode, bytes(data)


ROUTES = {
    ("GET", "api/v1/user/profile"): Handler.own_profile,
    ("POST", "api/v1/user/profile"): Handler.set_profile,
    ("POST", "api/v1/user/profile/batch"): Handler.batch,
    ("POST", "api/v1/user/platform/friend"): Handler.platform_friends,
    ("POST", "api/v1/user/heartbeat"): Handler.heartbeat,
    ("POST", "api/v1/user/remark"): Handler.remark,
    ("POST", "api/v1/user/report"): Handler.report,
    ("GET", "api/v1/friend"): Handler.friends,
    ("DELETE", "api/v1/friend"): Handler.remove_friend,
    ("POST", "api/v1/friend/req"): Handler.send_request,
    ("GET", "api/v1/friend/req"): Handler.list_requests,
    ("DELETE", "api/v1/friend/req"): Handler.deny_request,
    ("POST", "api/v1/friend/approval"): Handler.accept,
    ("GET", "api/v1/room"): Handler.rooms,
    ("POST", "api/v1/room"): Handler.create_room,
    ("DELETE", "api/v1/room"): Handler.delete_room,
    ("POST", "api/v1/room/finish"): Handler.finish_room,
    ("POST", "api/v1/room/invite"): Handler.invite,
    ("POST", "api/v1/room/update"): Handler.update_room,
}


class ServersKeeper:
    """Starts the room servers and cleans up after them.

    A room server ends by itself once its owner has left; its data folder goes with it. The servers are started
    from this keeper's own thread, which lives as long as the stand-in, so that the kernel ends them when the
    stand-in ends, even by SIGKILL (a child's death signal follows the thread that started it)."""

    def __init__(self, state):
        self.state = state
        self.requests = queue.Queue()
        self.removed = set()
        threading.Thread(target=self.run, daemon=True).start()

    def start(self, command, env):
        answer = queue.Queue()
        self.requests.put((command, env, answer))
        outcome = answer.get()
        if isinstance(outcome, Exception):
            raise outcome
        return outcome

    def run(self):
        libc = ctypes.CDLL(None, use_errno=True)
        parent = os.getpid()

        def die_with_the_stand_in():
            libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
            if os.getppid() != parent:
                os._exit(1)

        while True:
            try:
                command, env, answer = self.requests.get(timeout=0.5)
                try:
                    answer.put(subprocess.Popen(command, env=env, preexec_fn=die_with_the_stand_in))
                except Exception as error:  # handed to the request, which answers 500
                    answer.put(error)
            except queue.Empty:
                pass
            self.remove_ended()

    def remove_ended(self):
        with self.state.lock:
            if self.state.keeps_folders:
                return
            ended = [folder for _, process, folder in self.state.servers
                     if folder not in self.removed and process.poll() is not None]
        for folder in ended:
            shutil.rmtree(folder, ignore_errors=True)
            self.removed.add(folder)

    def stop_all(self):
        with self.state.lock:
            servers = list(self.state.servers)
        for _, process, _ in servers:
            if process.poll() is None:
                process.terminate()
        for _, process, folder in servers:
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            shutil.rmtree(folder, ignore_errors=True)


def free_udp_port():
    """A UDP port that nothing holds now, for a room server to take."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--room-server", default="", help="the program to start for each new room")
    args = parser.parse_args()
    Handler.state = State(args.db, args.room_server)
    keeper = Handler.state.servers_keeper = ServersKeeper(Handler.state)
    server = HttpServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True

    def stop(signum, frame):
        # serve_forever returns once asked from another thread; the room servers are stopped below.
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        keeper.stop_all()
        for relay in Handler.state.relays:
            relay.stop()

if __name__ == "__main__":
    sys.exit(main())
