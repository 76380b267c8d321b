#!/usr/bin/env python3
"""RTSP for a cast: a real server of a test picture, and a neighbour's server that sends every request elsewhere.

    rtsp.py serve PORT ADDRESS     serves a moving test picture at rtsp://ADDRESS:PORT/film (GStreamer's RTSP
                                   server); prints "serving" once it listens
    rtsp.py moved PORT ADDRESS     answers every request with 302 to the address in the request's "?to=", as a
                                   neighbour does that wants the headset to connect there; prints each method asked

Exit status 0 on success.
"""

import socket
import sys
import threading
import urllib.parse


def serve(port, address):
    import gi

    gi.require_version("Gst", "1.0")
    gi.require_version("GstRtspServer", "1.0")
    from gi.repository import GLib, Gst, GstRtspServer

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address(address)
    server.set_service(str(port))
    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch("( videotestsrc is-live=true ! video/x-raw,format=I420,width=320,height=180,framerate=25/1 "
                       "! jpegenc ! rtpjpegpay name=pay0 pt=26 )")
    factory.set_shared(True)
    server.get_mount_points().add_factory("/film", factory)
    if server.attach(None) == 0:
        print("could not listen", file=sys.stderr)
        return 1
    print("serving", flush=True)
    GLib.MainLoop().run()
    return 0


def moved(port, address):
    listener = socket.socket(socket.AF_INET)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(16)

    def answer(connection):
        with connection:
            data = b""
            while True:
                while b"\r\n\r\n" not in data:
                    chunk = connection.recv(4096)
                    if not chunk:
                        return
                    data += chunk
                head, _, data = data.partition(b"\r\n\r\n")
                lines = head.decode(errors="replace").split("\r\n")
                method, url = (lines[0].split(" ") + ["", ""])[:2]
                print("asked", method, flush=True)
                sequence = next((line.split(":", 1)[1].strip() for line in lines[1:]
                                 if line.lower().startswith("cseq:")), "0")
                to = urllib.parse.parse_qs(urllib.parse.urlsplit(url).query).get("to", [""])[0]
                connection.sendall(f"RTSP/1.0 302 Moved Temporarily\r\nCSeq: {sequence}\r\nLocation: {to}\r\n"
                                   "Content-Length: 0\r\n\r\n".encode())

    print("serving", flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=answer, args=(connection,), daemon=True).start()


def main(words):
    if words[:1] == ["serve"]:
        return serve(int(words[1]), words[2])
    if words[:1] == ["moved"]:
        return moved(int(words[1]), words[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
