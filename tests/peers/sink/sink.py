#!/usr/bin/env python3
"""An HTTP sink that stands in for the analytics service, the help desk and the log upload service.

It listens on 127.0.0.1 at a free port, prints that port on its first line, and records every request in the
folder it is given. A request that none of the services would take (a method other than GET and POST, a body on a
GET, a POST that is neither JSON nor a well-formed form of named parts) is refused with 400 and recorded with its
reason as "refused". Each service has its place, and what goes there must be what the app sends to it:

    /events                  the analytics service: batches of the app's usage events
    /desk/                   the help desk: settings, uploads (one "Log.zip" attachment) and tickets
    /upload/Prod/uploader    the log upload's two regional endpoints: one "file" part, its name as the app makes it
    /alternative/Prod/uploader
    /probe                   the log upload's reachability probe: a plain GET

Any other path is no service's, and is refused too.

    records.jsonl   one JSON object a request: seq, method, path, headers, body (a file name), json (when the body
                    is JSON), parts (for a multipart body: name, filename, content_type, file)
    connections     the number of connections accepted so far
    NNNN.body       a request's body; NNNN.part-K the content of its K-th multipart part

What it answers is set by the file "modes" in that folder, read at each request: lines of "PREFIX MODE", where the
first PREFIX that starts the request's path wins and MODE is one of

    ok       the usual answer (below)
    500      status 500
    hang     no answer for 30 s, or until the client gives up; then the connection is closed
    close    the connection is closed at once, with no answer
    garbage  bytes that are no HTTP, then the connection is closed

Usual answers: GET .../settings gives the help desk's settings, with the maximum attachment size of
--max-attachment; POST .../uploads gives {"token": "upload-N"}; POST .../tickets gives 201 {"id": N}; anything
else gives 200 "ok".
"""

import argparse
import json
import os
import re
import socket
import socketserver
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit


class HttpServer(ThreadingHTTPServer):
    """Binds as ThreadingHTTPServer does, without asking a name server for the name of its own address."""

    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


HANG_SECONDS = 30


class Recorder:
    def __init__(self, folder, max_attachment):
        self.folder = folder
        self.max_attachment = max_attachment
        self.lock = threading.Lock()
        self.seq = 0
        self.connections = 0
        self.uploads = 0
        self.tickets = 0
        self.tokens = set()  # the upload tokens handed out, which alone a ticket may name

    def connected(self):
        with self.lock:
            self.connections += 1
            self._write("connections", str(self.connections).encode())

    def mode_for(self, path):
        try:
            with open(os.path.join(self.folder, "modes"), encoding="utf-8") as modes:
                for line in modes:
                    fields = line.split()
                    if len(fields) == 2 and path.startswith(fields[0]):
                        return fields[1]
        except FileNotFoundError:
            pass
        return "ok"

    def record(self, method, path, headers, body, refused=None):
        with self.lock:
            self.seq += 1
            seq = self.seq
            name = "%04d" % seq
            self._write(name + ".body", body)
            entry = {"seq": seq, "method": method, "path": path, "headers": headers, "body": name + ".body"}
            if refused:
                entry["refused"] = refused
            content_type = headers.get("content-type", "")
            if content_type.startswith("application/json"):
                try:
                    entry["json"] = json.loads(body.decode("utf-8"))
                except ValueError:
                    entry["json_error"] = True
            elif content_type.startswith("multipart/form-data"):
                entry["parts"] = []
                for index, part in enumerate(parse_multipart(content_type, body)):
                    file = "%s.part-%d" % (name, index)
                    self._write(file, part.pop("content"))
                    part["file"] = file
                    entry["parts"].append(part)
            with open(os.path.join(self.folder, "records.jsonl"), "a", encoding="utf-8") as records:
                records.write(json.dumps(entry) + "\n")
            return seq

    def _write(self, name, data):
        temporary = os.path.join(self.folder, name + ".tmp")
        with open(temporary, "wb") as file:
            file.write(data)
        os.replace(temporary, os.path.join(self.folder, name))


# What the usage events are called, each after "zorvix_".
EVENTS = {
    "youtube_signin", "youtube_signout", "quillcast_keyboard", "switch_monitor", "quillcast_left_down",
    "quillcast_left_up", "quillcast_middle_down", "quillcast_middle_up", "quillcast_right_down", "quillcast_right_up",
    "next", "previous", "reset_screen", "clear_history", "switch_smb_account", "move_screen", "volume_change",
    "pause_video", "play_video_after_pause", "zoom_in", "zoom_out", "open_quillcast_guide", "open_controller_guide",
    "factory_reset", "show_control_panel", "hide_control_panel", "recenter_headset", "app_start", "app_exist",
    "access_server", "favorite", "delete_history", "start_play", "VR_drag_lr", "play_video", "play_pic",
    "quillcast_watch", "Quillcast_Control",
}
ANALYTICS = "/events"  # where the tests have the app send its usage events


def off_the_analytics_wire(method, headers, body):
    """Why a request to the analytics service is none that the app sends: a POST of a batch of events, each its name,
    time, user and properties in that order, named as the app names them, its properties texts and numbers."""
    if method != "POST" or headers.get("content-type") != "application/json":
        return "%s with %r to the analytics service" % (method, headers.get("content-type"))
    batch = json.loads(body.decode("utf-8"))
    if not isinstance(batch, list) or not batch:
        return "a batch that is no list of events"
    for event in batch:
        if not isinstance(event, dict) or list(event.keys()) != ["event", "time", "user", "properties"]:
            return "an event of the keys %r" % (list(event.keys()) if isinstance(event, dict) else event)
        name = event["event"]
        if not isinstance(name, str) or not name.startswith("zorvix_") or name[len("zorvix_"):] not in EVENTS:
            return "the event %r" % name
        if not isinstance(event["time"], int) or isinstance(event["time"], bool) or event["time"] <= 0:
            return "the time %r" % event["time"]
        if not isinstance(event["user"], str):
            return "the user %r" % event["user"]
        properties = event["properties"]
        if not isinstance(properties, dict):
            return "properties that are no object"
        for key, value in properties.items():
            if not key or not isinstance(value, (str, int, float)):
                return "the property %r = %r" % (key, value)
    return None


HELP_DESK = "/desk/"
LOG_UPLOADS = ("/upload/Prod/uploader", "/alternative/Prod/uploader")
PROBE = "/probe"

# What curl adds to every request by itself; the log upload sends no header beyond these.
TRANSPORT_HEADERS = {"host", "accept", "accept-encoding", "content-length", "content-type", "expect"}
# "Oculus_Quest_" VERSION "(" VERSION_CODE ")_" DEVICE "_" WINDOWS_FILE_TIME ".zip"
UPLOAD_NAME = re.compile(r"Oculus_Quest_([0-9A-Za-z.\-]+)\(([0-9]+)\)_([0-9A-Za-z]+)_([0-9]+)\.zip")
FILE_TIME_OF_2020 = 132223104000000000  # 2020-01-01 in 100 ns steps since 1601


def is_texts(value):
    """Whether the value is a list of one text or more, none empty: what the app sends of a list or leaves out."""
    return isinstance(value, list) and bool(value) and all(isinstance(item, str) and item for item in value)


def is_zip(content):
    return content.startswith(b"PK\x03\x04") or content.startswith(b"PK\x05\x06")


def off_the_help_desk_wire(method, target, headers, body, tokens):
    """Why a request to the help desk is none that the app sends: every request names the app's user agent; GET
    settings asks for the app of its header in "en-US"; POST uploads carries one ZIP attachment, "Log.zip"; POST
    tickets is the requester, subject, comment and tags of one ticket, naming only uploads that the desk took."""
    split = urlsplit(target)
    path = split.path[len(HELP_DESK):]
    if not headers.get("user-agent", "").startswith("Zorvix/"):
        return "the user agent %r" % headers.get("user-agent")
    if path == "settings":
        query = parse_qsl(split.query, keep_blank_values=True)
        if method != "GET" or [key for key, _ in query] != ["app", "locale"]:
            return "%s settings with the query %r" % (method, split.query)
        if dict(query)["app"] != headers.get("x-app-id", "") or dict(query)["locale"] != "en-US":
            return "settings for %r of the app %r" % (split.query, headers.get("x-app-id"))
        return None
    if split.query:
        return "the query %r on %s" % (split.query, path)
    if path == "uploads":
        if method != "POST" or not headers.get("content-type", "").startswith("multipart/form-data"):
            return "%s uploads that is no form" % method
        parts = parse_multipart(headers["content-type"], body)
        if [(part["name"], part["filename"], part["content_type"]) for part in parts] != [
                ("attachment", "Log.zip", "application/zip")]:
            return "the upload's parts %r" % [(p["name"], p["filename"], p["content_type"]) for p in parts]
        if not is_zip(parts[0]["content"]):
            return "an attachment that is no ZIP archive"
        return None
    if path == "tickets":
        if method != "POST" or headers.get("content-type") != "application/json":
            return "%s tickets with %r" % (method, headers.get("content-type"))
        ticket = json.loads(body.decode("utf-8"))
        keys = list(ticket.keys()) if isinstance(ticket, dict) else None
        if keys not in (["requester", "subject", "comment"], ["requester", "subject", "comment", "tags"]):
            return "a ticket of the keys %r" % keys
        requester, comment = ticket["requester"], ticket["comment"]
        if not isinstance(requester, dict) or list(requester.keys()) != ["name", "email"]:
            return "the requester %r" % requester
        email = requester["email"]
        if not isinstance(email, str) or "@" not in email or requester["name"] != email.split("@")[0]:
            return "the requester %r" % requester
        if not isinstance(ticket["subject"], str) or not ticket["subject"]:
            return "the subject %r" % ticket["subject"]
        if not isinstance(comment, dict) or list(comment.keys()) not in (["body"], ["body", "uploads"]):
            return "the comment %r" % comment
        if not isinstance(comment["body"], str) or not comment["body"]:
            return "the comment's body %r" % comment["body"]
        if "uploads" in comment and not (is_texts(comment["uploads"]) and set(comment["uploads"]) <= tokens):
            return "the uploads %r, of which the desk issued %r" % (comment["uploads"], sorted(tokens))
        if "tags" in ticket and not is_texts(ticket["tags"]):
            return "the tags %r" % ticket["tags"]
        return None
    return "%s %s, which the help desk has not" % (method, path)


def off_the_log_upload_wire(method, target, headers, body):
    """Why a request to the log upload is none that the app sends: a POST of one part "file", typed "text/plain", named
    as the app names its archive and holding it, with no header beyond curl's own."""
    if urlsplit(target).query:
        return "a query on the upload"
    extra = sorted(set(headers) - TRANSPORT_HEADERS)
    if extra:
        return "the headers %r, which the upload does not send" % extra
    if method != "POST" or not headers.get("content-type", "").startswith("multipart/form-data"):
        return "%s to the upload that is no form" % method
    parts = parse_multipart(headers["content-type"], body)
    if len(parts) != 1 or parts[0]["name"] != "file" or parts[0]["content_type"] != "text/plain":
        return "the upload's parts %r" % [(p["name"], p["filename"], p["content_type"]) for p in parts]
    name = UPLOAD_NAME.fullmatch(parts[0]["filename"] or "")
    if not name or int(name.group(4)) < FILE_TIME_OF_2020:
        return "the file name %r" % parts[0]["filename"]
    if not is_zip(parts[0]["content"]):
        return "an upload that is no ZIP archive"
    return None


def off_the_services_wire(method, target, headers, body, tokens):
    """Why a request is none that the service at its path takes, or None."""
    path = urlsplit(target).path
    if path == ANALYTICS or path.startswith(ANALYTICS + "/"):
        return off_the_analytics_wire(method, headers, body)
    if path.startswith(HELP_DESK):
        return off_the_help_desk_wire(method, target, headers, body, tokens)
    if path in LOG_UPLOADS:
        return off_the_log_upload_wire(method, target, headers, body)
    if path == PROBE:
        return None if method == "GET" else method + " to the probe"
    return "%s %s, where no service is" % (method, path)


def off_the_wire(method, headers, body):
    """Why a request is none that the app sends, or None: the services take a GET without a body, and a POST of JSON
    or of a form of named parts, whose files are named and typed."""
    content_type = headers.get("content-type", "")
    media = content_type.split(";")[0].strip().lower()
    if method == "GET":
        return "a body on GET" if body or content_type else None
    if method != "POST":
        return method + " is no method of the services"
    if media == "application/json":
        try:
            json.loads(body.decode("utf-8"))
        except ValueError:
            return "a JSON body that is no JSON"
        return None
    if media != "multipart/form-data":
        return "the Content-Type %r" % content_type
    boundary = None
    for parameter in content_type.split(";")[1:]:
        key, _, value = parameter.strip().partition("=")
        if key == "boundary":
            boundary = value.strip('"').encode()
    if not boundary:
        return "a form without its boundary"
    if not body.startswith(b"--" + boundary + b"\r\n") or not body.endswith(b"--" + boundary + b"--\r\n"):
        return "a form that does not open and close with its boundary"
    parts = parse_multipart(content_type, body)
    if not parts:
        return "a form without parts"
    for part in parts:
        if not part["name"]:
            return "a part without a name"
        if part["filename"] is not None and (not part["filename"] or not part["content_type"]):
            return "a file part without its name or type"
    return None


def parse_multipart(content_type, body):
    boundary = None
    for parameter in content_type.split(";")[1:]:
        key, _, value = parameter.strip().partition("=")
        if key == "boundary":
            boundary = value.strip('"').encode()
    if not boundary:
        return []
    parts = []
    for chunk in body.split(b"--" + boundary)[1:]:
        if chunk.startswith(b"--"):
            break
        head, _, content = chunk.partition(b"\r\n\r\n")
        if content.endswith(b"\r\n"):
            content = content[:-2]
        part = {"name": None, "filename": None, "content_type": None, "content": content}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            key, _, value = line.partition(":")
            key = key.strip().lower()
            if key == "content-type":
                part["content_type"] = value.strip()
            elif key == "content-disposition":
                for item in value.split(";")[1:]:
                    field, _, text = item.strip().partition("=")
                    if field in ("name", "filename"):
                        part[field] = text.strip('"')
        parts.append(part)
    return parts


def make_handler(recorder):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def setup(self):
            super().setup()
            recorder.connected()

        def log_message(self, format, *args):
            pass

        def read_body(self):
            if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
                body = b""
                while True:
                    size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                    if size == 0:
                        while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                            pass
                        return body
                    body += self.rfile.read(size)
                    self.rfile.readline()
            length = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(length) if length else b""

        def handle_any(self):
            body = self.read_body()
            path = self.path.split("?")[0]
            headers = {key.lower(): value for key, value in self.headers.items()}
            refusal = off_the_wire(self.command, headers, body)
            if not refusal:
                with recorder.lock:
                    tokens = set(recorder.tokens)
                try:
                    refusal = off_the_services_wire(self.command, self.path, headers, body, tokens)
                except (ValueError, KeyError, TypeError, AttributeError) as error:
                    refusal = "a request that cannot be read: %r" % error
            if refusal:
                recorder.record(self.command, self.path, headers, body, refusal)
                self.close_connection = True
                return self.reply(400, {"error": "off the wire: " + refusal})
            seq = recorder.record(self.command, self.path, headers, body)
            mode = recorder.mode_for(path)
            if mode == "hang":
                self.connection.settimeout(1)
                deadline = time.monotonic() + HANG_SECONDS
                while time.monotonic() < deadline:
                    try:
                        if not self.connection.recv(1):
                            break
                    except socket.timeout:
                        continue
                    except OSError:
                        break
                self.close_connection = True
                return
            if mode == "close":
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if mode == "garbage":
                self.wfile.write(b"\x00\xffnot http at all\r\n\r\n")
                self.close_connection = True
                return
            if mode == "500":
                return self.reply(500, {"error": "the sink was told to fail"})
            if self.command == "GET" and path.endswith("/settings"):
                return self.reply(200, {"contact_form_tags": ["zorvix_app"],
                                        "max_attachment_size": recorder.max_attachment})
            if self.command == "POST" and path.endswith("/uploads"):
                with recorder.lock:
                    recorder.tokens.add("upload-%d" % seq)
                return self.reply(201, {"token": "upload-%d" % seq})
            if self.command == "POST" and path.endswith("/tickets"):
                return self.reply(201, {"id": seq})
            self.reply(200, None)

        def reply(self, status, answer):
            data = b"ok" if answer is None else json.dumps(answer).encode()
            self.send_response(status)
            self.send_header("Content-Type", "text/plain" if answer is None else "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_GET = do_POST = do_PUT = do_HEAD = do_DELETE = do_PATCH = do_OPTIONS = handle_any

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--max-attachment", type=int, default=50 * 1024 * 1024)
    options = parser.parse_args()
    os.makedirs(options.folder, exist_ok=True)
    recorder = Recorder(options.folder, options.max_attachment)
    server = HttpServer(("127.0.0.1", 0), make_handler(recorder))
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
