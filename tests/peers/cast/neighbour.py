#!/usr/bin/env python3
"""A neighbour on the network that tries to misuse a renderer's UPnP server.

    neighbour.py subscribe LOCATION SERVICE CALLBACK SPELLING
                        one SUBSCRIBE whose CALLBACK header is sent as SPELLING: whole, split (the head in two
                        segments, cut inside the header), bytes (a byte at a time), folded (the value on a line of
                        its own), spaced ("CALLBACK :"); prints the answer's status, or "closed"
    neighbour.py big LOCATION SERVICE COUNT SIZE
                        COUNT SUBSCRIBEs whose callbacks of SIZE bytes name this host; prints each status once
    neighbour.py hold HOST PORT COUNT SLOW ADDRESS...
                        holds COUNT connections to HOST:PORT, spread over the ADDRESSES; with SLOW 1 each sends a
                        byte of a request now and then and never ends it; prints "holding N" once they are open
    neighbour.py expect LOCATION SIZE
                        a GetTransportInfo whose head asks for "100 Continue" before its body, padded to SIZE bytes;
                        prints the status that comes within 5 s ("none" if none), then, the body sent, the final one
    neighbour.py timed LOCATION
                        the renderer's description and one GetTransportInfo, as a control point asks; prints the
                        seconds that they took, or "failed"

Exit status 0 unless the words are wrong.
"""

import socket
import sys
import time
import urllib.parse
import urllib.request

sys.path.insert(0, __file__.rsplit("/", 1)[0])
import control_point  # noqa: E402


def request_head(events, callback_lines):
    url = urllib.parse.urlparse(events)
    return (f"SUBSCRIBE {url.path} HTTP/1.1\r\nHOST: {url.netloc}\r\n" + callback_lines +
            "NT: upnp:event\r\nTIMEOUT: Second-300\r\n\r\n").encode()


def status_of(connection):
    connection.settimeout(10)
    answer = b""
    try:
        while b"\r\n" not in answer:
            got = connection.recv(4096)
            if not got:
                break
            answer += got
    except OSError:
        pass
    line = answer.split(b"\r\n", 1)[0].split()
    return line[1].decode() if len(line) > 1 else "closed"


def subscribe(location, kind, callback, spelling):
    _, _, events = control_point.service(location, kind)
    url = urllib.parse.urlparse(events)
    lines = {"whole": f"CALLBACK: <{callback}>\r\n", "split": f"CALLBACK: <{callback}>\r\n",
             "bytes": f"CALLBACK: <{callback}>\r\n", "folded": f"CALLBACK:\r\n <{callback}>\r\n",
             "spaced": f"CALLBACK : <{callback}>\r\n"}[spelling]
    head = request_head(events, lines)
    connection = socket.create_connection((url.hostname, url.port), timeout=10)
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if spelling == "split":
        cut = head.index(b"CALLBACK") + 5
        connection.sendall(head[:cut])
        time.sleep(0.2)
        connection.sendall(head[cut:])
    elif spelling == "bytes":
        for byte in head:
            connection.send(bytes([byte]))
            time.sleep(0.002)
    else:
        connection.sendall(head)
    print(status_of(connection), flush=True)
    return 0


def big(location, kind, count, size):
    _, _, events = control_point.service(location, kind)
    url = urllib.parse.urlparse(events)
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.connect((url.hostname, 9))
    own = probe.getsockname()[0]
    callback = f"http://{own}:9/" + "a" * size
    statuses = set()
    for _ in range(count):
        connection = socket.create_connection((url.hostname, url.port), timeout=10)
        try:
            connection.sendall(request_head(events, f"CALLBACK: <{callback}>\r\n"))
        except OSError:
            pass
        statuses.add(status_of(connection))
        connection.close()
    print(" ".join(sorted(statuses)), flush=True)
    return 0


def hold(host, port, count, slow, addresses):
    held = []
    for number in range(count):
        try:
            held.append(socket.create_connection((host, port), 5, (addresses[number % len(addresses)], 0)))
        except OSError:
            pass
    print("holding", len(held), flush=True)
    head = b"GET /description.xml HTTP/1.1\r\nHost: x\r\n"
    sent = 0
    while True:
        time.sleep(1)
        if slow:
            for connection in held:
                try:
                    connection.send(head[sent % len(head):sent % len(head) + 1])
                except OSError:
                    pass
            sent += 1


def expect(location, size):
    service_type, control, _ = control_point.service(location, "AVTransport")
    url = urllib.parse.urlparse(control)
    envelope = ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
                f'<u:GetTransportInfo xmlns:u="{service_type}"><InstanceID>0</InstanceID></u:GetTransportInfo>'
                '</s:Body></s:Envelope>').encode()
    envelope += b" " * max(0, size - len(envelope))
    connection = socket.create_connection((url.hostname, url.port), timeout=10)
    connection.sendall((f"POST {url.path} HTTP/1.1\r\nHOST: {url.netloc}\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n"
                        f"SOAPACTION: \"{service_type}#GetTransportInfo\"\r\nContent-Length: {len(envelope)}\r\n"
                        "Expect: 100-continue\r\n\r\n").encode())
    connection.settimeout(5)
    answer = b""
    try:
        while b"\r\n\r\n" not in answer:
            got = connection.recv(4096)
            if not got:
                break
            answer += got
    except OSError:
        pass
    first = answer.split(b"\r\n", 1)[0].split()
    interim = first[1].decode() if len(first) > 1 else "none"
    if interim not in ("none", "100"):
        print(interim, flush=True)
        return 0
    try:
        connection.sendall(envelope)
    except OSError:
        pass
    print(interim, status_of(connection), flush=True)
    return 0


def timed(location):
    started = time.monotonic()
    try:
        _, control, _ = control_point.service(location, "AVTransport")
        envelope = ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>'
                    '<u:GetTransportInfo xmlns:u="urn:schemas-upnp-org:service:AVTransport:1"><InstanceID>0'
                    '</InstanceID></u:GetTransportInfo></s:Body></s:Envelope>').encode()
        request = urllib.request.Request(control, data=envelope, method="POST", headers={
            "Content-Type": 'text/xml; charset="utf-8"',
            "SOAPACTION": '"urn:schemas-upnp-org:service:AVTransport:1#GetTransportInfo"'})
        with urllib.request.urlopen(request, timeout=10) as reply:
            if b"CurrentTransportState" not in reply.read():
                raise OSError("no state")
    except OSError:
        print("failed", flush=True)
        return 0
    print(f"{time.monotonic() - started:.3f}", flush=True)
    return 0


def main(words):
    if words[:1] == ["subscribe"] and len(words) == 5:
        return subscribe(*words[1:])
    if words[:1] == ["big"] and len(words) == 5:
        return big(words[1], words[2], int(words[3]), int(words[4]))
    if words[:1] == ["hold"] and len(words) >= 6:
        return hold(words[1], int(words[2]), int(words[3]), words[4] == "1", words[5:])
    if words[:1] == ["expect"] and len(words) == 3:
        return expect(words[1], int(words[2]))
    if words[:1] == ["timed"] and len(words) == 2:
        return timed(words[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
