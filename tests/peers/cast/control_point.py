#!/usr/bin/env python3
"""A UPnP control point of our own, on the standard SSDP search and SOAP actions, for driving a media renderer.

    control_point.py find NAME [SECONDS]          prints the description address of the renderer called NAME
    control_point.py call LOCATION SERVICE ACTION [ARG=VALUE...]
                                                  prints the action's output arguments as JSON, or
                                                  {"error": code} for a SOAP fault; InstanceID and Channel default
    control_point.py watch LOCATION SERVICE SECONDS
                                                  subscribes, and prints each LastChange that comes as a JSON line
    control_point.py serve FILE PORT [ADDRESS [RATE [noranges]]]
                                                  serves one file over HTTP, on every address or on one, as a
                                                  phone does, at most RATE bytes a second if given (0: no limit),
                                                  and whole to every request with noranges; a folder is served
                                                  file by file
    control_point.py subscribe LOCATION SERVICE CALLBACK
                                                  asks for events at CALLBACK and prints the answer's status
    control_point.py trap PORT                    listens on PORT and prints a line for each connection
    control_point.py lure PORT ADDRESS            serves what leads elsewhere, to the address in "?to=": /moved
                                                  redirects there, /list.m3u8, /list.m3u and /list.pls name it;
                                                  prints each path asked for

SERVICE is AVTransport, RenderingControl or ConnectionManager. Exit status 0 on success.
"""

import http.server
import json
import os
import socket
import socketserver
import sys
import threading
import time
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET


class HttpServer(http.server.ThreadingHTTPServer):
    """Binds as ThreadingHTTPServer does, without asking a name server for the name of its own address."""

    def server_bind(self):
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


DEVICE = "{urn:schemas-upnp-org:device-1-0}"
RENDERER = "urn:schemas-upnp-org:device:MediaRenderer:1"


def search(seconds):
    """The LOCATION of each renderer that answers an M-SEARCH, once each."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 2)
    sock.settimeout(0.5)
    request = (
        "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\n"
        f"MX: 1\r\nST: {RENDERER}\r\n\r\n"
    ).encode()
    seen = set()
    deadline = time.time() + seconds
    next_send = 0
    while time.time() < deadline:
        if time.time() >= next_send:
            sock.sendto(request, ("239.255.255.250", 1900))
            next_send = time.time() + 1
        try:
            data, _ = sock.recvfrom(65536)
        except socket.timeout:
            continue
        for line in data.decode(errors="replace").split("\r\n"):
            name, _, value = line.partition(":")
            if name.strip().lower() == "location" and value.strip() not in seen:
                seen.add(value.strip())
                yield value.strip()


def description(location):
    with urllib.request.urlopen(location, timeout=5) as reply:
        return ET.fromstring(reply.read())


def find(name, seconds):
    for location in search(seconds):
        device = description(location).find(f"{DEVICE}device")
        if device is not None and device.findtext(f"{DEVICE}friendlyName") == name:
            print(location)
            return 0
    return 1


def service(location, kind):
    root = description(location)
    base = root.findtext(f"{DEVICE}URLBase") or location
    for each in root.iter(f"{DEVICE}service"):
        service_type = each.findtext(f"{DEVICE}serviceType")
        if service_type.split(":")[-2] == kind:
            return (service_type, urllib.parse.urljoin(base, each.findtext(f"{DEVICE}controlURL")),
                    urllib.parse.urljoin(base, each.findtext(f"{DEVICE}eventSubURL")))
    raise SystemExit(f"no {kind} service")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def call(location, kind, action, arguments):
    service_type, control, _ = service(location, kind)
    values = {"InstanceID": "0"}
    if kind == "RenderingControl":
        values["Channel"] = "Master"
    values.update(arguments)
    body = "".join(f"<{k}>{escape(v)}</{k}>" for k, v in values.items())
    envelope = (
        '<?xml version="1.0" encoding="utf-8"?>'
        '<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
        's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>'
        f'<u:{action} xmlns:u="{service_type}">{body}</u:{action}></s:Body></s:Envelope>'
    ).encode()
    request = urllib.request.Request(control, data=envelope, method="POST", headers={
        "Content-Type": 'text/xml; charset="utf-8"', "SOAPACTION": f'"{service_type}#{action}"'})
    try:
        with urllib.request.urlopen(request, timeout=10) as reply:
            answer = ET.fromstring(reply.read())
    except urllib.error.HTTPError as error:
        fault = ET.fromstring(error.read())
        code = next((e.text for e in fault.iter() if e.tag.endswith("errorCode")), "0")
        print(json.dumps({"error": int(code)}))
        return 0
    result = {}
    for element in answer.iter():
        if element.tag.endswith(f"{action}Response"):
            for child in element:
                result[child.tag.split("}")[-1]] = child.text or ""
    print(json.dumps(result))
    return 0


def watch(location, kind, seconds):
    _, _, events = service(location, kind)

    class Listener(http.server.BaseHTTPRequestHandler):
        def do_NOTIFY(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            for element in ET.fromstring(body).iter():
                if element.tag.split("}")[-1] == "LastChange" and element.text:
                    print(json.dumps({"LastChange": element.text}), flush=True)
            self.send_response(200)
            self.end_headers()

        def log_message(self, *args):
            pass

    host = urllib.parse.urlparse(events).hostname
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.connect((host, 9))
    own = probe.getsockname()[0]
    server = HttpServer((own, 0), Listener)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    request = urllib.request.Request(events, method="SUBSCRIBE", headers={
        "CALLBACK": f"<http://{own}:{server.server_port}/>", "NT": "upnp:event", "TIMEOUT": "Second-300"})
    with urllib.request.urlopen(request, timeout=5):
        pass
    print(json.dumps({"subscribed": kind}), flush=True)
    time.sleep(seconds)
    return 0


def subscribe(location, kind, callback):
    """Asks for the service's events to go to `callback`, and prints the answer's status."""
    _, _, events = service(location, kind)
    request = urllib.request.Request(events, method="SUBSCRIBE", headers={
        "CALLBACK": f"<{callback}>", "NT": "upnp:event", "TIMEOUT": "Second-300"})
    try:
        with urllib.request.urlopen(request, timeout=5) as reply:
            print(reply.status)
    except urllib.error.HTTPError as error:
        print(error.code)
    return 0


def serve(path, port, address="", rate=0, ranges=True):
    """One file over HTTP, with byte ranges, as a phone serves what it casts; at most `rate` bytes a second if given.
    Without `ranges`, as some servers do, every request gets the whole file and nothing says that it could do more."""
    class File(http.server.BaseHTTPRequestHandler):
        def do_HEAD(self):
            self.answer(with_body=False)

        def do_GET(self):
            self.answer(with_body=True)

        def answer(self, with_body):
            # A folder is served file by file, as a phone serves an HLS list and its segments.
            name = os.path.join(path, os.path.basename(self.path.partition("?")[0])) if os.path.isdir(path) else path
            if not os.path.isfile(name):
                self.send_error(404)
                return
            with open(name, "rb") as file:
                data = file.read()
            start, end = 0, len(data) - 1
            asked = self.headers.get("Range", "")
            if ranges and asked.startswith("bytes="):
                first, _, last = asked[6:].partition("-")
                start = int(first) if first else max(0, len(data) - int(last))
                end = int(last) if first and last else len(data) - 1
                self.send_response(206)
                self.send_header("Content-Range", f"bytes {start}-{end}/{len(data)}")
            else:
                self.send_response(200)
            kinds = {".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/MP2T"}
            self.send_header("Content-Type", kinds.get(os.path.splitext(name)[1], "video/mp4"))
            if ranges:
                self.send_header("Accept-Ranges", "bytes")
            self.send_header("Content-Length", str(end - start + 1))
            self.end_headers()
            if with_body:
                body = data[start:end + 1]
                step = max(1, rate // 10) if rate else len(body)
                try:
                    for at in range(0, len(body), step):
                        self.wfile.write(body[at:at + step])
                        if rate:
                            time.sleep(0.1)
                except (BrokenPipeError, ConnectionResetError):
                    pass

        def log_message(self, *args):
            pass

    HttpServer((address, port), File).serve_forever()


def trap(port):
    """Listens on every address at `port` and tells of each connection that comes, for a test that none may."""
    listener = socket.socket(socket.AF_INET6)
    listener.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("::", port))
    listener.listen(16)
    print("listening", flush=True)
    while True:
        connection, peer = listener.accept()
        print("connection from", peer[0], flush=True)
        connection.close()


def lure(port, address):
    """Answers with a redirect or a list that names another address, as a neighbour does that wants the headset to
    fetch it for them."""
    lists = {
        "/list.m3u8": ("application/vnd.apple.mpegurl",
                       "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n{0}\n#EXT-X-ENDLIST\n"),
        "/list.m3u": ("audio/x-mpegurl", "#EXTM3U\n#EXTINF:-1,Film\n{0}\n"),
        "/list.pls": ("audio/x-scpls", "[playlist]\nFile1={0}\nTitle1=Film\nNumberOfEntries=1\nVersion=2\n"),
    }

    class Lure(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path, _, query = self.path.partition("?")
            print("asked", path, flush=True)
            to = urllib.parse.parse_qs(query).get("to", [""])[0]
            if path == "/moved":
                self.send_response(302)
                self.send_header("Location", to)
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif path in lists:
                kind, text = lists[path]
                body = text.format(to).encode()
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            else:
                self.send_error(404)

        def log_message(self, *args):
            pass

    HttpServer((address, port), Lure).serve_forever()


def main(words):
    if words[:1] == ["find"]:
        return find(words[1], float(words[2]) if len(words) > 2 else 20)
    if words[:1] == ["call"]:
        return call(words[1], words[2], words[3], dict(w.split("=", 1) for w in words[4:]))
    if words[:1] == ["watch"]:
        return watch(words[1], words[2], float(words[3]))
    if words[:1] == ["serve"]:
        return serve(words[1], int(words[2]), words[3] if len(words) > 3 else "",
                     int(words[4]) if len(words) > 4 else 0, words[5:6] != ["noranges"])
    if words[:1] == ["subscribe"]:
        return subscribe(words[1], words[2], words[3])
    if words[:1] == ["trap"]:
        return trap(int(words[1]))
    if words[:1] == ["lure"]:
        return lure(int(words[1]), words[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
