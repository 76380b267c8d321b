#!/usr/bin/env python3
"""A stand-in for the PC program: its HTTP API on port 8018, over real folders.

    pc_server.py --share /v=/tmp/films [--share ...] [--host 127.0.0.1 | --host auto] [--port 8018]
                 [--youtube replies.json] [--log requests.jsonl] [--ready host-file] [--upnp "Name"]

Each share maps a path on the "PC" to a real folder. Every path that a request names is confined to its share after
links are resolved, and ".." is refused. `--host auto` picks a free loopback address of its own, so that tests may run
side by side on the fixed port, and writes it to the ready file once it listens.

POST /_control with a JSON object changes how it behaves, so that a test can make it fail on purpose:
    {"mode": "ok" | "down" | "slow" | "garbage", "probe_status": 400, "delay": 20,
     "fail": [{"path": "/youtube/playlist", "status": 500, "times": 1, "match": "text in the body"}],
     "nodes": [{"id": "m1", "node_type": "local_media_node", "name": "Film", "path": "/v/a.mp4",
                "info": {"localfs_path": "/v/a.mp4", "time": 1700000000, "size": 10}}],
     "paired": ["install id"], "pairing_status": 404}
"down" closes each connection without an answer, "slow" waits `delay` seconds first, "garbage" answers bytes that
are not JSON. "nodes" are more children of the root, of any node type, whose info replies carry "info" as it stands.

`--upnp NAME` also announces the program's DLNA media server under that name, made by "ZORVIX STUDIO", as the PC
program does: it answers searches and says it is alive on the UPnP multicast group of the host's interface, and its
content directory lists the folder "Videos" of every video of the shares, and the same videos under the program's
own id of all videos. Run it so only in a network namespace of the test's own.
"""

import argparse
import hashlib
import json
import mimetypes
import os
import random
import re
import socket
import sys
import threading
import time
import urllib.parse
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MEDIA = {".mp4", ".mkv", ".mov", ".avi", ".webm", ".ts", ".m4v", ".flv", ".wmv"}
IMAGES = {".jpg", ".jpeg", ".png", ".webp", ".bmp", ".gif"}
SUBTITLES = {".srt", ".ass", ".ssa", ".vtt", ".sub"}


class Refused(Exception):
    pass


class Shares:
    def __init__(self, shares):
        # PC path -> real folder, e.g. "/v" -> "/tmp/films".
        self.roots = {}
        self.ids = {}
        for share in shares:
            pc, real = share.split("=", 1)
            self.roots[pc.rstrip("/") or "/"] = os.path.realpath(real)
        self.ids = {self.node_id(pc): pc for pc in self.roots}

    @staticmethod
    def node_id(pc_path):
        return "n" + hashlib.sha1(pc_path.encode()).hexdigest()[:12]

    def real(self, pc_path):
        """The real path of a PC path, which must lie inside a share once links are resolved."""
        if not isinstance(pc_path, str) or "\0" in pc_path:
            raise Refused("bad path")
        if ".." in pc_path.replace("\\", "/").split("/"):
            raise Refused("'..' is not allowed")
        for pc_root, real_root in self.roots.items():
            if pc_path == pc_root or pc_path.startswith(pc_root + "/"):
                rest = pc_path[len(pc_root):].lstrip("/")
                resolved = os.path.realpath(os.path.join(real_root, rest))
                if resolved != real_root and not resolved.startswith(real_root + os.sep):
                    raise Refused("outside the share")
                return resolved
        raise Refused("not shared")

    def share_of(self, pc_path):
        for pc_root in self.roots:
            if pc_path == pc_root or pc_path.startswith(pc_root + "/"):
                return pc_root
        raise Refused("not shared")

    def by_id(self, node_id):
        """The PC path of a folder node, found among the shares and their folders."""
        if node_id in self.ids:
            return self.ids[node_id]
        for pc_root, real_root in self.roots.items():
            for folder, dirs, _ in os.walk(real_root):
                for name in dirs:
                    pc = pc_root + "/" + os.path.relpath(os.path.join(folder, name), real_root)
                    if self.node_id(pc) == node_id:
                        return pc
        return None

    def is_root(self, pc_path):
        return pc_path in self.roots


def kind_of(name):
    ext = os.path.splitext(name)[1].lower()
    if ext in MEDIA:
        return "media"
    if ext in IMAGES:
        return "image"
    if ext in SUBTITLES:
        return "subtitle"
    return None


def meta(pc_path, real, file_type):
    st = os.stat(real)
    entry = {"file_type": file_type, "localfs_path": pc_path, "name": os.path.basename(pc_path),
             "time": int(st.st_mtime)}
    entry["size"] = 0 if file_type == "directory" else st.st_size
    return entry


class State:
    def __init__(self, args):
        self.shares = Shares(args.share)
        self.youtube = {}
        if args.youtube:
            with open(args.youtube, encoding="utf-8") as f:
                self.youtube = json.load(f)
        self.log = args.log
        self.lock = threading.Lock()
        self.mode = "ok"
        self.delay = 20.0
        self.probe_status = 400
        self.failures = []
        # More children of the root, beside the shares and accounts: {"id", "node_type", "name", "path", "info"},
        # where "info" is the node_info of its info reply, sent as it stands, so that it may lack members.
        self.nodes = []
        # Install ids that "/check_auth" knows, and the status of the pairing requests (404 as a Mac's program).
        self.paired = []
        self.pairing_status = 200
        self.upnp = None

    def record(self, method, path, body, port, headers=None, refused=None):
        if not self.log:
            return
        entry = {"method": method, "path": path, "body": body, "port": port, "headers": headers or {}}
        if refused:
            entry["refused"] = refused
        with self.lock, open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def planned_failure(self, path, body):
        with self.lock:
            for failure in self.failures:
                if failure.get("times", 1) <= 0 or failure.get("path") != path:
                    continue
                if failure.get("match") and failure["match"] not in body:
                    continue
                failure["times"] = failure.get("times", 1) - 1
                return failure.get("status", 500)
        return None


class OffWire(Exception):
    """A request that the headset never sends: the test that caused it has found a fault."""


UNRESERVED_OR_ESCAPED = re.compile(r"^(?:%[0-9A-Fa-f]{2}|[A-Za-z0-9._~-])*$")
NODE_PARAMETERS = {"children": (), "info": ("localfs_path",), "inner_files": ("relative_path",)}
YOUTUBE_BODIES = {
    "/youtube/account": (["email"], False),
    "/youtube/channel_info": (["email", "channel_id"], False),
    "/youtube/channel_content": (["email", "content_type", "channel_id"], True),
    "/youtube/playlist": (["email", "playlist_id"], True),
    "/youtube/library": (["email", "library_type"], True),
    "/youtube/home_feed": (["email"], True),
    "/youtube/subscription_feed": (["email"], True),
    "/youtube/subscription": (["email"], True),
    "/youtube/get_video_basic_info": (["email", "video_id"], False),
}
CONTENT_TYPES = {"video", "podcast", "playlist", "home", ""}
# The pairing of the program's desktop stream, which shares the port.
PAIRING = ("/check_auth", "/pin", "/pair", "/screen_info")
LIBRARY_TYPES = {"history", "watchLater", "playlist", "likedVideos"}


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def json_body(body):
    """The object of a body that the headset's JSON writer made: compact, with no other spelling of it."""
    try:
        value = json.loads(body)
    except ValueError:
        raise OffWire("a body that is no JSON: %r" % body[:80])
    if not isinstance(value, dict):
        raise OffWire("a body that is no object")
    if compact(value) != body:
        raise OffWire("a body not in the compact form: %r" % body[:80])
    return value


def keys_are(value, keys, what):
    if list(value.keys()) != list(keys):
        raise OffWire("%s with the keys %s, not %s" % (what, list(value.keys()), list(keys)))


def check_texts(value, keys, what):
    for key in keys:
        if not isinstance(value[key], str):
            raise OffWire("%s.%s is no string" % (what, key))


def check_node_query(body):
    question = json_body(body)
    keys_are(question, ["base_parameters", "parameters"], "a node query")
    base = question["base_parameters"]
    if not isinstance(base, dict):
        raise OffWire("base_parameters is no object")
    keys_are(base, ["id", "query_type"], "base_parameters")
    check_texts(base, ["id", "query_type"], "base_parameters")
    if base["query_type"] not in NODE_PARAMETERS:
        raise OffWire("the query_type %r" % base["query_type"])
    parameters = question["parameters"]
    if parameters is None:
        return
    if not isinstance(parameters, dict) or not parameters:
        raise OffWire("parameters that are neither null nor an object of texts")
    keys_are(parameters, NODE_PARAMETERS[base["query_type"]], "the parameters of " + base["query_type"])
    check_texts(parameters, parameters.keys(), "parameters")


def check_subtitle_search(body):
    if body == "{}":
        return
    question = json_body(body)
    keys_are(question, ["video_path", "dir_path"], "a subtitle search")
    check_texts(question, ["video_path", "dir_path"], "a subtitle search")
    video = question["video_path"]
    if question["dir_path"] != video[:video.rfind("/") + 1]:
        raise OffWire("a dir_path that is not the video's folder")


def check_youtube(path, body):
    question = json_body(body)
    keys, pages = YOUTUBE_BODIES[path]
    wanted = keys + (["page_token"] if pages and "page_token" in question else [])
    keys_are(question, wanted, path)
    check_texts(question, keys, path)
    if "page_token" in question and not isinstance(question["page_token"], dict):
        raise OffWire("a page_token that is no object")
    if question.get("content_type", "") not in CONTENT_TYPES:
        raise OffWire("the content_type %r" % question["content_type"])
    if "library_type" in question and question["library_type"] not in LIBRARY_TYPES:
        raise OffWire("the library_type %r" % question["library_type"])


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state: State = None

    def log_message(self, *_):
        pass

    def setup(self):
        super().setup()
        # Headers and body go in two writes; without this a kept-alive connection waits for a delayed ACK each time.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # Replies

    def send(self, status, body=b"", content_type="application/json; charset=utf-8", headers=()):
        if isinstance(body, (dict, list)):
            body = json.dumps(body, ensure_ascii=False).encode()
        elif isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def misbehave(self, path, body):
        """True when the request has been dealt with by a planned failure."""
        state = self.state
        if path == "/_control":
            return False
        if state.mode == "down":
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return True
        if state.mode == "slow":
            time.sleep(state.delay)
        if state.mode == "garbage":
            self.send(200, b"\x00<html>not json", "text/html")
            return True
        status = state.planned_failure(path, body)
        if status:
            self.send(status, {"error": "planned"})
            return True
        return False

    # Methods

    def read_body(self):
        if self.headers.get("Transfer-Encoding"):
            raise OffWire("a body in chunks")
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            raise OffWire("a body that is no UTF-8")

    def check_wire(self, url, body):
        """Refuses what the headset never sends: the API's paths and methods with their bodies, on this address."""
        if self.request_version != "HTTP/1.1":
            raise OffWire("HTTP version " + self.request_version)
        host = "%s:%d" % self.server.server_address[:2]
        if self.headers.get("Host") != host:
            raise OffWire("the Host %r, not %r" % (self.headers.get("Host"), host))
        method, path = self.command, url.path
        if path in UPNP_FILES + (UPNP_CONTROL,) and self.state.upnp:
            return  # The media server's control point speaks UPnP, not this API.
        if method in ("GET", "HEAD"):
            if body:
                raise OffWire("a body on " + method)
            if path == "/file":
                name, equals, value = url.query.partition("=")
                if name != "path" or not equals or not UNRESERVED_OR_ESCAPED.match(value):
                    raise OffWire("a file address whose query is not one escaped path: %r" % url.query)
                return
            if path == "/cache" and method == "GET":
                if url.query != "refresh=false":
                    raise OffWire("the cache asked with %r" % url.query)
                return
            raise OffWire("%s %s" % (method, path))
        if method != "POST" or url.query:
            raise OffWire("%s %s" % (method, self.path))
        media, _, parameters = (self.headers.get("Content-Type") or "").partition(";")
        charset = parameters.strip().lower()
        if media.strip().lower() != "application/json" or charset not in ("", "charset=utf-8"):
            raise OffWire("the Content-Type %r" % self.headers.get("Content-Type"))
        if path == "/scan_subtitle":
            return check_subtitle_search(body)
        if path == "/node_info":
            return check_node_query(body)
        if path in YOUTUBE_BODIES:
            return check_youtube(path, body)
        if path in PAIRING:
            question = json_body(body)
            keys_are(question, ["uuid", "pin_code"] if path == "/pair" else ["uuid"], path)
            return check_texts(question, question.keys(), path)
        raise OffWire("POST " + path)

    def take(self):
        """The request's body once it has passed the wire's rules; None when it has been refused."""
        url = urllib.parse.urlsplit(self.path)
        headers = {key.lower(): value for key, value in self.headers.items()}
        body = ""
        try:
            body = self.read_body()
            if url.path != "/_control":
                self.check_wire(url, body)
        except OffWire as refusal:
            self.state.record(self.command, self.path, body, self.client_address[1], headers, str(refusal))
            self.close_connection = True
            self.send(400, {"error": "off the wire: %s" % refusal})
            return url, None
        self.state.record(self.command, self.path, body, self.client_address[1], headers)
        return url, body

    def do_GET(self):
        url, body = self.take()
        if body is None or self.misbehave(url.path, ""):
            return
        if url.path == "/file":
            return self.serve_file(urllib.parse.unquote(url.query.partition("=")[2]))
        if url.path == "/cache":
            return self.send(200, self.cache())
        if url.path in UPNP_FILES and self.state.upnp:
            return self.send(200, self.state.upnp.document(url.path), "text/xml; charset=utf-8")
        self.send(404, {"error": "no such path"})

    do_HEAD = do_GET
    do_PUT = do_DELETE = do_OPTIONS = do_PATCH = do_GET

    def do_POST(self):
        url, body = self.take()
        if body is None or self.misbehave(url.path, body):
            return
        if url.path == UPNP_CONTROL and self.state.upnp:
            videos = [f for f in self.cache()["files"] if f["file_type"] == "media"]
            return self.send(200, self.state.upnp.browse_answer(body, videos), "text/xml; charset=utf-8")
        try:
            question = json.loads(body) if body else None
        except ValueError:
            return self.send(400, {"error": "not json"})
        try:
            if url.path == "/_control":
                return self.control(question)
            if url.path == "/scan_subtitle":
                return self.scan_subtitle(question)
            if url.path == "/node_info":
                return self.node_info(question)
            if url.path.startswith("/youtube/"):
                return self.youtube(url.path, question)
            if url.path in PAIRING:
                return self.pairing(url.path, question)
        except Refused as refusal:
            return self.send(403, {"error": str(refusal)})
        except (KeyError, TypeError, AttributeError) as error:
            return self.send(400, {"error": "bad request: %r" % (error,)})
        self.send(404, {"error": "no such path"})

    # The API

    def control(self, question):
        state = self.state
        with state.lock:
            state.mode = question.get("mode", state.mode)
            state.delay = float(question.get("delay", state.delay))
            state.probe_status = int(question.get("probe_status", state.probe_status))
            if "fail" in question:
                state.failures = list(question["fail"])
            if "nodes" in question:
                state.nodes = list(question["nodes"])
            state.paired = list(question.get("paired", state.paired))
            state.pairing_status = int(question.get("pairing_status", state.pairing_status))
        self.send(200, {"ok": True})

    def pairing(self, path, question):
        """Whether this headset is known; a program that cannot stream its desktop, as on a Mac, knows no pairing.
        This one streams nothing, so it pairs no one."""
        state = self.state
        if state.pairing_status != 200:
            return self.send(state.pairing_status, {"error": "no desktop stream here"})
        if path == "/check_auth":
            return self.send(200, {"OK": question["uuid"] in state.paired})
        self.send(404, {"error": "this stand-in streams no desktop"})

    def scan_subtitle(self, question):
        if not question:
            return self.send(self.state.probe_status, {"error": "video_path is required"})
        video, folder = question["video_path"], question["dir_path"]
        real_folder = self.state.shares.real(folder)
        self.state.shares.real(video)
        stem = os.path.splitext(os.path.basename(video))[0]
        found = []
        for name in sorted(os.listdir(real_folder)):
            if kind_of(name) == "subtitle" and name.startswith(stem):
                pc = folder.rstrip("/") + "/" + name
                found.append(meta(pc, os.path.join(real_folder, name), "subtitle"))
        self.send(200, found)

    def node(self, node_id):
        shares = self.state.shares
        if node_id == "zorvix":
            return {"path": "/", "id": "zorvix", "node_type": "dir_node", "name": socket.gethostname()}, None
        for account in self.state.youtube.get("accounts", []):
            if account["id"] == node_id:
                return {"path": account["path"], "id": node_id, "node_type": "youtube_data_node",
                        "name": account["name"]}, account
        pc = shares.by_id(node_id)
        if pc is None:
            raise KeyError("no node " + node_id)
        return {"path": pc, "id": node_id, "node_type": "local_dir_node", "name": os.path.basename(pc) or pc}, None

    def node_info(self, question):
        shares = self.state.shares
        base = question["base_parameters"]
        node_id, query = base["id"], base["query_type"]
        parameters = question.get("parameters") or {}
        if query == "children":
            if node_id != "zorvix":
                return self.send(200, {"child_nodes": []})
            children = [{"path": pc, "id": shares.node_id(pc), "node_type": "local_dir_node",
                         "name": os.path.basename(pc) or pc} for pc in shares.roots]
            children += [{"path": a["path"], "id": a["id"], "node_type": "youtube_data_node", "name": a["name"]}
                         for a in self.state.youtube.get("accounts", [])]
            children += [{k: n[k] for k in ("path", "id", "node_type", "name")} for n in self.state.nodes]
            return self.send(200, {"child_nodes": children})
        if query == "info":
            if "localfs_path" in parameters:
                # A folder known by its path is answered with the share that holds it; the client then asks for
                # the rest of the path relative to that share.
                pc = parameters["localfs_path"]
                if not os.path.isdir(shares.real(pc)):
                    return self.send(404, {"error": "no such folder"})
                root = shares.share_of(pc)
                base_info = {"path": root, "id": shares.node_id(root), "node_type": "local_dir_node",
                             "name": os.path.basename(root)}
                return self.send(200, {"base_info": base_info, "node_info": {
                    "localfs_path": root, "time": int(os.stat(shares.real(root)).st_mtime)}})
            for extra in self.state.nodes:
                if extra["id"] == node_id:
                    base_info = {k: extra[k] for k in ("path", "id", "node_type", "name")}
                    return self.send(200, {"base_info": base_info, "node_info": extra["info"]})
            base_info, account = self.node(node_id)
            if account:
                info = {"email": account["email"], "time": account.get("time", 0)}
            elif node_id == "zorvix":
                info = {"time": int(time.time())}
            else:
                real = shares.real(base_info["path"])
                info = {"localfs_path": base_info["path"], "time": int(os.stat(real).st_mtime)}
            return self.send(200, {"base_info": base_info, "node_info": info})
        if query == "inner_files":
            base_info, _ = self.node(node_id)
            folder = base_info["path"]
            relative = parameters.get("relative_path") or ""
            if relative:
                folder = folder.rstrip("/") + "/" + relative.lstrip("/")
            return self.send(200, self.inner_files(folder))
        self.send(400, {"error": "unknown query_type"})

    def inner_files(self, folder):
        real_folder = self.state.shares.real(folder)
        files, subtitles, videos = [], {}, []
        for name in sorted(os.listdir(real_folder)):
            pc = folder.rstrip("/") + "/" + name
            try:
                real = self.state.shares.real(pc)
            except Refused:
                continue  # a link that leaves the share is not shown
            kind = "directory" if os.path.isdir(real) else kind_of(name)
            if kind is None:
                continue
            files.append(meta(pc, real, kind))
            if kind == "media":
                videos.append(pc)
        for video in videos:
            stem = os.path.splitext(os.path.basename(video))[0]
            found = [meta(folder.rstrip("/") + "/" + name, os.path.join(real_folder, name), "subtitle")
                     for name in sorted(os.listdir(real_folder))
                     if kind_of(name) == "subtitle" and name.startswith(stem)]
            if found:
                subtitles[video] = found
        return {"files": files, "subtitles": subtitles}

    def cache(self):
        files = []
        for pc_root, real_root in self.state.shares.roots.items():
            for folder, dirs, names in os.walk(real_root):
                dirs.sort()
                for name in sorted(names):
                    kind = kind_of(name)
                    if kind in ("media", "image"):
                        real = os.path.join(folder, name)
                        pc = pc_root.rstrip("/") + "/" + os.path.relpath(real, real_root)
                        files.append(meta(pc, real, kind))
        nodes = [{k: n[k] for k in ("path", "id", "node_type", "name")} for n in self.state.nodes
                 if n["node_type"] in ("local_media_node", "local_image_node")]
        return {"files": files, "nodes": nodes}

    def serve_file(self, pc_path):
        try:
            real = self.state.shares.real(pc_path)
        except Refused as refusal:
            return self.send(403, {"error": str(refusal)})
        if not os.path.isfile(real):
            return self.send(404, {"error": "no such file"})
        size = os.path.getsize(real)
        start, end, status = 0, size - 1, 200
        header = self.headers.get("Range", "")
        if header.startswith("bytes="):
            first, _, last = header[6:].split(",")[0].partition("-")
            if first:
                start, end = int(first), int(last) if last else size - 1
            else:
                start, end = max(0, size - int(last)), size - 1
            end = min(end, size - 1)
            if start > end:
                return self.send(416, b"", headers=[("Content-Range", "bytes */%d" % size)])
            status = 206
        content_type = mimetypes.guess_type(real)[0] or "application/octet-stream"
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(end - start + 1))
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
        self.end_headers()
        if self.command == "HEAD":
            return
        with open(real, "rb") as f:
            f.seek(start)
            left = end - start + 1
            try:
                while left > 0:
                    chunk = f.read(min(left, 1 << 16))
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    left -= len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True

    def youtube(self, path, question):
        """Replies from the fixture: "replies" maps a path to a list of {"when": {member: value}, "reply": ...};
        the first whose members all equal those of the request answers."""
        for case in self.state.youtube.get("replies", {}).get(path, []):
            if all(question.get(k) == v for k, v in case.get("when", {}).items()):
                return self.send(case.get("status", 200), case["reply"])
        self.send(404, {"error": "no fixture for " + path})

UPNP_GROUP = ("239.255.255.250", 1900)
UPNP_CONTROL = "/upnp/control/cds"
UPNP_FILES = ("/upnp/description.xml", "/upnp/cds.xml")
MEDIA_SERVER = "urn:schemas-upnp-org:device:MediaServer:1"
CONTENT_DIRECTORY = "urn:schemas-upnp-org:service:ContentDirectory:1"


class Upnp:
    """The PC program's DLNA media server: its description, a content directory of one folder, and SSDP."""

    def __init__(self, name, host, port):
        self.name, self.host, self.port = name, host, port
        self.udn = "uuid:" + str(uuid.uuid5(uuid.NAMESPACE_DNS, "zorvix-pc-" + host))
        self.location = "http://%s:%d/upnp/description.xml" % (host, port)

    def document(self, path):
        if path == "/upnp/cds.xml":
            return ('<?xml version="1.0"?><scpd xmlns="urn:schemas-upnp-org:service-1-0">'
                    "<specVersion><major>1</major><minor>0</minor></specVersion><actionList><action><name>Browse"
                    "</name></action></actionList><serviceStateTable/></scpd>")
        return ('<?xml version="1.0"?><root xmlns="urn:schemas-upnp-org:device-1-0">'
                "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
                "<deviceType>%s</deviceType><friendlyName>%s</friendlyName><manufacturer>ZORVIX STUDIO</manufacturer>"
                "<modelName>Quillcast</modelName><UDN>%s</UDN><serviceList><service><serviceType>%s</serviceType>"
                "<serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId><SCPDURL>/upnp/cds.xml</SCPDURL>"
                "<controlURL>%s</controlURL><eventSubURL>/upnp/event/cds</eventSubURL></service></serviceList>"
                "</device></root>") % (MEDIA_SERVER, escape(self.name), self.udn, CONTENT_DIRECTORY, UPNP_CONTROL)

    def browse_answer(self, body, videos):
        """The root holds the folder "Videos", which holds every video of the shares; the program's own container
        of all videos, whose id is "/<::>ALL_VIDEOS" sent percent-escaped, holds them too."""
        found = re.search(r"<ObjectID>(.*?)</ObjectID>", body, re.S)
        asked = urllib.parse.unquote(unescape(found.group(1))) if found else ""
        if asked == "0":
            entries = ['<container id="1" parentID="0" restricted="1"><dc:title>Videos</dc:title>'
                       "<upnp:class>object.container.storageFolder</upnp:class></container>"]
        elif asked in ("1", "/<::>ALL_VIDEOS"):
            entries = []
            for number, video in enumerate(videos):
                address = "http://%s:%d/file?path=%s" % (self.host, self.port,
                                                         urllib.parse.quote(video["localfs_path"], safe=""))
                entries.append('<item id="v%d" parentID="1" restricted="1"><dc:title>%s</dc:title>'
                               "<upnp:class>object.item.videoItem</upnp:class>"
                               '<res protocolInfo="http-get:*:video/mp4:*" size="%d">%s</res></item>'
                               % (number, escape(os.path.splitext(video["name"])[0]), video["size"],
                                  escape(address)))
        else:
            entries = []
        didl = ('<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/" '
                'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:upnp="urn:schemas-upnp-org:metadata-1-0/upnp/">'
                + "".join(entries) + "</DIDL-Lite>")
        return ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
                's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
                '<u:BrowseResponse xmlns:u="%s"><Result>%s</Result><NumberReturned>%d</NumberReturned>'
                "<TotalMatches>%d</TotalMatches><UpdateID>1</UpdateID></u:BrowseResponse></s:Body></s:Envelope>"
                ) % (CONTENT_DIRECTORY, escape(didl), len(entries), len(entries))

    def targets(self):
        return [("upnp:rootdevice", self.udn + "::upnp:rootdevice"), (self.udn, self.udn),
                (MEDIA_SERVER, self.udn + "::" + MEDIA_SERVER), (CONTENT_DIRECTORY, self.udn + "::" + CONTENT_DIRECTORY)]

    def start(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("", UPNP_GROUP[1]))
        listener.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                            socket.inet_aton(UPNP_GROUP[0]) + socket.inet_aton(self.host))
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
        sender.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(self.host))
        sender.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 2)
        threading.Thread(target=self.answer_searches, args=(listener, sender), daemon=True).start()
        threading.Thread(target=self.say_alive, args=(sender,), daemon=True).start()

    def headers(self, first, target, usn, kind):
        return ("%s\r\nCACHE-CONTROL: max-age=1800\r\nLOCATION: %s\r\nSERVER: Linux/1 UPnP/1.0 Quillcast/1\r\n"
                "%s: %s\r\nUSN: %s\r\n%s\r\n") % (first, self.location, kind, target, usn,
                                                    "EXT:\r\n" if kind == "ST" else "NTS: ssdp:alive\r\nHOST: 239.255.255.250:1900\r\n")

    def answer_searches(self, listener, sender):
        while True:
            data, sender_address = listener.recvfrom(4096)
            text = data.decode("utf-8", "replace")
            if not text.startswith("M-SEARCH"):
                continue
            wanted = ""
            for line in text.split("\r\n"):
                if line.upper().startswith("ST:"):
                    wanted = line[3:].strip()
            for target, usn in self.targets():
                if wanted in ("ssdp:all", target):
                    sender.sendto(self.headers("HTTP/1.1 200 OK", target, usn, "ST").encode(), sender_address)

    def say_alive(self, sender):
        while True:
            for target, usn in self.targets():
                sender.sendto(self.headers("NOTIFY * HTTP/1.1", target, usn, "NT").encode(), UPNP_GROUP)
            time.sleep(3)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def unescape(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")


def listen(args):
    hosts = [args.host]
    if args.host == "auto":
        rng = random.Random(os.getpid() ^ int(time.time() * 1000))
        hosts = ["127.%d.%d.%d" % (rng.randint(1, 254), rng.randint(0, 255), rng.randint(1, 254)) for _ in range(50)]
    for host in hosts:
        try:
            return ThreadingHTTPServer((host, args.port), Handler)
        except OSError:
            continue
    sys.exit("no address to listen on")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--share", action="append", default=[])
    parser.add_argument("--shares-file", help="one share a line, as for --share")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8018)
    parser.add_argument("--youtube")
    parser.add_argument("--log")
    parser.add_argument("--ready")
    parser.add_argument("--upnp", help="the name under which to announce the DLNA media server")
    args = parser.parse_args()
    if args.shares_file:
        with open(args.shares_file, encoding="utf-8") as f:
            args.share += [line.strip() for line in f if line.strip()]
    Handler.state = State(args)
    server = listen(args)
    server.daemon_threads = True
    if args.upnp:
        Handler.state.upnp = Upnp(args.upnp, server.server_address[0], server.server_address[1])
        Handler.state.upnp.start()
    if args.ready:
        with open(args.ready + ".part", "w") as f:
            f.write(server.server_address[0])
        os.rename(args.ready + ".part", args.ready)
    server.serve_forever()


if __name__ == "__main__":
    main()
