"""A UDP relay that stands for a long, lossy link between the members of a room and its server.

Each member that sends to the relay's port gets a socket of its own towards the server, so that the server sees one
peer for each, as it would without the relay. Every datagram, either way, is held for the delay and is lost with the
given chance. Everything stays on the loopback.

    relay.py --to HOST:PORT [--delay-ms 200] [--loss 5]

prints "PORT <number>" once it listens, and relays until it is stopped.
"""

import argparse
import heapq
import random
import select
import socket
import threading
import time


class Relay:
    def __init__(self, server, delay_ms, loss_percent, seed=None):
        self.server = server
        self.delay = delay_ms / 1000.0
        self.loss = loss_percent / 100.0
        self.random = random.Random(seed)
        self.front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.front.bind(("127.0.0.1", 0))
        self.port = self.front.getsockname()[1]
        self.backs = {}  # member address -> its socket towards the server
        self.members = {}  # socket towards the server -> member address
        self.due = []  # (time, order, socket, datagram, address)
        self.order = 0
        self.counts = {"relayed": 0, "lost": 0}
        self.stopped = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def stop(self):
        self.stopped = True
        self.thread.join(2)
        for sock in [self.front] + list(self.backs.values()):
            sock.close()

    def hold(self, sock, datagram, address):
        if self.random.random() < self.loss:
            self.counts["lost"] += 1
            return
        self.order += 1
        heapq.heappush(self.due, (time.monotonic() + self.delay, self.order, sock, datagram, address))

    def run(self):
        while not self.stopped:
            now = time.monotonic()
            while self.due and self.due[0][0] <= now:
                _, _, sock, datagram, address = heapq.heappop(self.due)
                try:
                    sock.sendto(datagram, address)
                    self.counts["relayed"] += 1
                except OSError:
                    pass
            wait = min(0.05, max(0.0, self.due[0][0] - now)) if self.due else 0.05
            readable, _, _ = select.select([self.front] + list(self.members), [], [], wait)
            for sock in readable:
                try:
                    datagram, address = sock.recvfrom(65536)
                except OSError:
                    continue
                if sock is self.front:
                    back = self.backs.get(address)
                    if back is None:
                        back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        back.bind(("127.0.0.1", 0))
                        self.backs[address] = back
                        self.members[back] = address
                    self.hold(back, datagram, self.server)
                else:
                    self.hold(self.front, datagram, self.members[sock])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--to", required=True)
    parser.add_argument("--delay-ms", type=float, default=200)
    parser.add_argument("--loss", type=float, default=5)
    args = parser.parse_args()
    host, port = args.to.rsplit(":", 1)
    relay = Relay((host, int(port)), args.delay_ms, args.loss)
    print("PORT %d" % relay.port, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        relay.stop()


if __name__ == "__main__":
    main()
