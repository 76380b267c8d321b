#!/usr/bin/env python3
"""Many media servers at once, as one host on the network fakes them: valid descriptions over HTTP, announced by
SSDP NOTIFY, and announcements that point somewhere else.

    ssdp_flood.py [--silent | --name-bytes N | --moved-to URL] ADDRESS PORT COUNT [LOCATION...]

serves /N.xml for N below COUNT (a media server named "Flood N"), announces each from ADDRESS, then announces each
LOCATION as a server of its own, and then announces them all again every 2 s until killed. It prints "round N" as
each round begins, and "served PATH" for each request that it serves. With --silent it takes each request and never
answers ("asked PATH"); with --name-bytes each server's name is N bytes long; with --moved-to each description
answers a redirect to URL ("moved PATH").
"""

import http.server
import socket
import sys
import threading
import time

GROUP = ("239.255.255.250", 1900)
DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0"><specVersion><major>1</major><minor>0</minor></specVersion>
<device><deviceType>urn:schemas-upnp-org:device:MediaServer:1</deviceType><friendlyName>Flood {name}</friendlyName>
<manufacturer>Flood</manufacturer><UDN>uuid:{udn}</UDN><serviceList><service>
<serviceType>urn:schemas-upnp-org:service:ContentDirectory:1</serviceType>
<serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId><controlURL>/cds/{n}</controlURL></service>
</serviceList></device></root>"""


HOST = [0]  # The last part of the announcing address, so that fakes of several hosts differ.


def udn(n):
    return f"f100d000-0000-4000-{0x8000 + HOST[0]:04x}-{n:012d}"


PRINTING = threading.Lock()


def say(*words):
    """One whole line, though requests are served side by side."""
    with PRINTING:
        print(*words, flush=True)


def notify(sender, location, n):
    message = (f"NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nCACHE-CONTROL: max-age=1800\r\n"
               f"LOCATION: {location}\r\nNT: urn:schemas-upnp-org:device:MediaServer:1\r\nNTS: ssdp:alive\r\n"
               f"SERVER: Linux/6 UPnP/1.0 Flood/1\r\nUSN: uuid:{udn(n)}::urn:schemas-upnp-org:device:MediaServer:1"
               f"\r\n\r\n")
    sender.sendto(message.encode(), GROUP)


def main(words):
    silent = words[:1] == ["--silent"]
    name_bytes = int(words[1]) if words[:1] == ["--name-bytes"] else 0
    moved_to = words[1] if words[:1] == ["--moved-to"] else ""
    words = words[1:] if silent else words[2:] if name_bytes or moved_to else words
    address, port, count, elsewhere = words[0], int(words[1]), int(words[2]), words[3:]
    HOST[0] = int(address.rsplit(".", 1)[-1])

    class Description(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if silent:
                say("asked", self.path)
                time.sleep(3600)
                return
            if moved_to:
                say("moved", self.path)
                self.send_response(302)
                self.send_header("Location", moved_to)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            say("served", self.path)
            n = int(self.path.strip("/").split(".")[0]) if self.path.strip("/").split(".")[0].isdigit() else 0
            name = f"{n}" + "x" * max(0, name_bytes - len(str(n)))
            body = DESCRIPTION.format(n=n, name=name, udn=udn(n)).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer((address, port), Description)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(address))
    sender.bind((address, 0))
    rounds = 0
    while True:
        rounds += 1
        say("round", rounds)
        for n in range(count):
            notify(sender, f"http://{address}:{port}/{n}.xml", n)
        for at, location in enumerate(elsewhere):
            notify(sender, location, count + at)
        time.sleep(2)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
